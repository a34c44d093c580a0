#include "FimPedido.h"

#include <ibase.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace FimPedido {

namespace {

int g_pipe[2] = {-1, -1};

// Async-signal-safe: one byte, the signal's number, for the thread that ends the program.
void aoSinal(int sinal)
{
    const int salvo = errno;
    const unsigned char b = static_cast<unsigned char>(sinal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &b, 1);
    errno = salvo;
}

[[noreturn]] void encerrar(int sinal)
{
    // Should the library not come back, the program still ends.
    std::thread([sinal] {
        std::this_thread::sleep_for(std::chrono::seconds(15));
        std::_Exit(128 + sinal);
    }).detach();
    // Every connection closed; what a transaction left unfinished the engine undoes.
    fb_shutdown(10000, fb_shutrsn_app_stopped);
    // Ended by the signal, as the one who sent it expects.
    struct sigaction padrao {};
    padrao.sa_handler = SIG_DFL;
    sigemptyset(&padrao.sa_mask);
    ::sigaction(sinal, &padrao, nullptr);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sinal);
    ::pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
    ::raise(sinal);
    std::_Exit(128 + sinal);
}

void vigiar()
{
    // The thread that ends the program takes no signal itself.
    sigset_t todos;
    sigfillset(&todos);
    ::pthread_sigmask(SIG_BLOCK, &todos, nullptr);
    for (;;) {
        unsigned char b = 0;
        const ssize_t n = ::read(g_pipe[0], &b, 1);
        if (n == 1)
            encerrar(b);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
    }
}

} // namespace

void instalar()
{
    static std::once_flag feito;
    static bool pronto = false;
    std::call_once(feito, [] {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        // The handler never waits on a full pipe (one byte is enough); the thread waits on
        // the reading end.
        ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) & ~O_NONBLOCK);
        std::thread(vigiar).detach();
        pronto = true;
    });
    if (!pronto)
        return;
    struct sigaction acao {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (const int sinal : {SIGTERM, SIGINT})
        ::sigaction(sinal, &acao, nullptr);
}

} // namespace FimPedido
