#pragma once
// Every test program's functions are run protected: an exception out of a test function (a
// statement a helper runs that the database refused, a helper that gives up) fails that
// function, named with the exception's text, and the program goes on with the next one.
// QtTest alone catches it at the program's end only: it reports the failure, then ends the
// program, so every later function gives no result, cleanupTestCase included.
//
// The build includes this header first in every test program (orv_add_test), so QTEST_MAIN,
// QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN make the protected object; a program with a
// main of its own runs a TesteProtegido<T> where it ran a T.
//
// How: QtTest finds and calls the functions through the object's metaObject(); the protected
// object answers with a copy of its class's whose call entry catches around the class's own.
// (A qobject_cast of the test object to its own class gives nullptr; nothing needs it.)

#include <QtTest/qtest.h>

#include <exception>
#include <stdexcept>

// A check a helper failed, already recorded with QTest::qFail: the helper throws it to end
// the test function, and the protection lets it pass silently.
struct FalhaRegistrada : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// For helpers that cannot return from the test function themselves (they give a value):
// records the failure of the current test function and ends it. Outside a test function (a
// test program's child process, its main) it ends the program with the message.
[[noreturn]] inline void falharTeste(const QString& mensagem)
{
    if (!QTest::currentTestFunction())
        qFatal("%s", qPrintable(mensagem));
    QTest::qFail(qPrintable(mensagem), "(auxiliar de teste)", 0);
    throw FalhaRegistrada(mensagem.toStdString());
}

template <typename T>
class TesteProtegido : public T {
public:
    using T::T;

    const QMetaObject* metaObject() const override { return protegido(); }

private:
    static void chamar(QObject* o, QMetaObject::Call c, int id, void** a)
    {
        const auto propria = T::staticMetaObject.d.static_metacall;
        if (c != QMetaObject::InvokeMetaMethod) {
            propria(o, c, id, a);
            return;
        }
        try {
            propria(o, c, id, a);
        } catch (const FalhaRegistrada&) {
        } catch (const std::exception& e) {
            QTest::qFail(qPrintable(QStringLiteral("exceção não tratada no teste: ") + QString::fromUtf8(e.what())),
                         "(teste protegido)", 0);
        } catch (...) {
            QTest::qFail("exceção não tratada no teste, de um tipo sem texto", "(teste protegido)", 0);
        }
    }

    static const QMetaObject* protegido()
    {
        static const QMetaObject m = [] {
            QMetaObject copia = T::staticMetaObject;
            copia.d.static_metacall = &chamar;
            return copia;
        }();
        return &m;
    }
};

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                           \
    int main(int argc, char* argv[])                                                                                  \
    {                                                                                                                 \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TesteProtegido<TestObject>>();                            \
        __VA_ARGS__                                                                                                   \
        TesteProtegido<TestObject> tc;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                    \
        return QTest::qExec(&tc, argc, argv);                                                                         \
    }
