/*
 * Serves the colour register and the fabric-colour register through one set of functions chosen by
 * Lado. textos builds each side's table names, generator, captions and link kinds once and keeps
 * them, and every query and write is assembled from them. Lists hide keys recorded in ANULACAO.
 * Inserts and changes hand a name check and a write step to writeIfFree. The write step makes the
 * stored link rows match the editor's list before it writes the colour row and its audit line.
 */
#include "Cores.h"
#include "Anulacoes.h"

#include "Concurrency.h"
#include "PesquisaTexto.h"
#include "Sessao.h"

namespace RegistroCores {

namespace {

TextosLado montarCor()
{
    TextosLado t;
    t.tabela = QStringLiteral("COR");
    t.chave = QStringLiteral("ID_COR");
    t.gerador = QStringLiteral("GEN_ID_COR");
    t.tituloLista = QStringLiteral("Cores de Produtos");
    t.ordemLista = QStringLiteral("ORD_COR1");
    t.novo = QStringLiteral("Nova Cor");
    t.alterar = QStringLiteral("Alterar Cor");
    t.ver = QStringLiteral("Ver Cor");
    t.nomeInvalido = QStringLiteral("Descrição da Cor Inválida!");
    t.siglaInvalida = QStringLiteral("Abreviação para Impressão da Cor Inválida!");
    t.duplicado = QStringLiteral("Esta Cor Já Esta Cadastrado ou Já foi Excluída do Sistema!");
    t.cadastrada = QStringLiteral("Cor Cadastrada com Sucesso! Deseja Cadastrar Outra Cor?");
    t.alterada = QStringLiteral("Cor Alterada com Sucesso!");
    t.excluida = QStringLiteral("Cor Excluída com Sucesso!");
    t.perguntaExcluir = QStringLiteral("Deseja Realmente Excluir essa Cor?");
    t.logIncluiu = QStringLiteral("Incluiu Cor de Descrição -> (");
    t.logAlterou = QStringLiteral("Alterou Cor de Descrição -> (");
    t.logExcluiu = QStringLiteral("Excluiu Cor de Código -> ");
    t.logLocalizou = QStringLiteral("Tentou Localizar Cor de ");
    t.produtos = Vinculo::ProdutoCor;
    t.conjuntos = Vinculo::ConjuntoCor;
    t.materias = Vinculo::MateriaCor;
    return t;
}

TextosLado montarEstofado()
{
    TextosLado t;
    t.tabela = QStringLiteral("ESTOFADO");
    t.chave = QStringLiteral("ID_ESTOFADO");
    t.gerador = QStringLiteral("GEN_ID_ESTOFADO");
    t.tituloLista = QStringLiteral("Cores de Estofados");
    t.ordemLista = QStringLiteral("ORD_COR2");
    t.novo = QStringLiteral("Nova Cor de Estofado");
    t.alterar = QStringLiteral("Alterar Cor de Estofado");
    t.ver = QStringLiteral("Ver Cor");
    t.nomeInvalido = QStringLiteral("Descrição da Cor do Estofado Inválida!");
    t.siglaInvalida = QStringLiteral("Abreviação para Impressão da Cor do Estofado Inválida!");
    t.duplicado = QStringLiteral("Esta Cor de Estofado Já Esta Cadastrado ou Já foi Excluída do Sistema!");
    t.cadastrada = QStringLiteral("Cor de Estofado Cadastrada com Sucesso! Deseja Cadastrar Outra Cor?");
    t.alterada = QStringLiteral("Cor de Estofado Alterada com Sucesso!");
    t.excluida = QStringLiteral("Cor de Estofado Excluída com Sucesso!");
    t.perguntaExcluir = QStringLiteral("Deseja Realmente Excluir essa Cor de Estofado?");
    t.logIncluiu = QStringLiteral("Incluiu Cor de Estofado de Descrição -> (");
    t.logAlterou = QStringLiteral("Alterou Cor de Estofado de Descrição -> (");
    t.logExcluiu = QStringLiteral("Excluiu Cor de Estofado de Código -> ");
    t.logLocalizou = QStringLiteral("Tentou Localizar Cor de Estofado de ");
    t.produtos = Vinculo::ProdutoEstofado;
    t.conjuntos = Vinculo::ConjuntoEstofado;
    t.materias = Vinculo::MateriaEstofado;
    return t;
}

// The trailing space lets the WHERE or ORDER BY clause be appended directly; for the colour side
// this reads "SELECT ID_COR, COR, SIGLA FROM COR ".
QString colunas(const TextosLado& t)
{
    return QStringLiteral("SELECT ") + t.chave + QStringLiteral(", COR, SIGLA FROM ") + t.tabela + u' ';
}

QString naoExcluidas(const TextosLado& t)
{
    // The key is qualified with the table, for example COR.ID_COR, before Anulacoes builds the
    // exclusion from it.
    return QStringLiteral("WHERE ") + Anulacoes::naoAnulado(t.tabela + u'.' + t.chave) + u' ';
}

// The link table of the side: COR_PRODUTO or COR_ESTOFADO.
const QString& tabelaVinculos(const TextosLado& t) { return Vinculos::definicao(t.produtos).tabela; }

void gravarVinculos(const TextosLado& t, int chave, const QList<LinhaVinculoCor>& lista,
                    const QList<LinhaVinculoCor>& retiradas)
{
    // A line that was taken out and then put back is still on lista, so it is skipped here and
    // handled by the loop below.
    for (const LinhaVinculoCor& l : retiradas)
        if (!lista.contains(l))
            Vinculos::remover(l.tipo == u'C' ? t.conjuntos : t.produtos, chave, l.codigo);
    // Removing before adding makes each listed link stand once, even when it is already stored,
    // and a 'C' line goes to the set link while any other goes to the product link.
    for (const LinhaVinculoCor& l : lista) {
        const Vinculo v = l.tipo == u'C' ? t.conjuntos : t.produtos;
        Vinculos::remover(v, chave, l.codigo);
        Vinculos::adicionar(v, chave, l.codigo);
    }
}

} // namespace

const TextosLado& textos(Lado lado)
{
    // Function statics are built on the first call and shared by all later calls, so the strings
    // are assembled only once per side.
    static const TextosLado cor = montarCor();
    static const TextosLado estofado = montarEstofado();
    return lado == Lado::Cor ? cor : estofado;
}

Sql listar(Lado lado, bool porNome)
{
    const TextosLado& t = textos(lado);
    // By name, two rows with the same COR are put in key order.
    Sql q(colunas(t) + naoExcluidas(t) + QStringLiteral("ORDER BY ") + (porNome ? QStringLiteral("COR, ") + t.chave : t.chave));
    q.exec();
    return q;
}

Sql pesquisar(Lado lado, Busca busca, const QString& texto)
{
    const TextosLado& t = textos(lado);
    // Blank text, spaces included, means the whole list ordered by key, whichever search kind is
    // chosen.
    if (texto.trimmed().isEmpty())
        return listar(lado, false);
    if (busca == Busca::Codigo) {
        bool ok = false;
        const int id = texto.trimmed().toInt(&ok);
        // Text such as "12a" fails toInt; a query that always matches nothing still returns the
        // usual columns, so callers read an empty list the same way.
        if (!ok) {
            Sql nada(colunas(t) + QStringLiteral("WHERE 1 = 0"));
            nada.exec();
            return nada;
        }
        Sql q(colunas(t) + naoExcluidas(t) + QStringLiteral("AND ") + t.chave + QStringLiteral(" = :ID ORDER BY COR"));
        q.bind(QStringLiteral("ID"), id).exec();
        return q;
    }
    const CondicaoSql nome = contemTexto(QStringLiteral("COR"), texto);
    Sql q(colunas(t) + naoExcluidas(t) + QStringLiteral("AND ") + nome.texto + QStringLiteral(" ORDER BY COR"));
    nome.aplicar(q);
    q.exec();
    return q;
}

bool nomeExiste(Lado lado, const QString& nome)
{
    const TextosLado& t = textos(lado);
    // This counts every row with the name, including colours in the recycle bin, so a deleted
    // colour's name can't be reused.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM ") + t.tabela + QStringLiteral(" WHERE COR = :C"));
    q.bind(QStringLiteral("C"), nome).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

int reservarChave(Lado lado)
{
    return int(nextKey(textos(lado).gerador));
}

QList<LinhaVinculoCor> vinculos(Lado lado, int chave)
{
    const TextosLado& t = textos(lado);
    Sql q(QStringLiteral("SELECT L.ID_PRODUTO, L.ID_CONJUNTO, P.DESCRICAO AS DESC_P, S.DESCRICAO AS DESC_C FROM ")
          + tabelaVinculos(t)
          + QStringLiteral(" L LEFT JOIN PRODUTO P ON P.ID_PRODUTO = L.ID_PRODUTO "
                           "LEFT JOIN CONJUNTO S ON S.ID_CONJUNTO = L.ID_CONJUNTO WHERE L.")
          + t.chave + QStringLiteral(" = :K ORDER BY COALESCE(L.ID_CONJUNTO, 0), L.ID_PRODUTO"));
    q.bind(QStringLiteral("K"), chave).exec();
    QList<LinhaVinculoCor> out;
    while (q.next()) {
        LinhaVinculoCor l;
        const int conjunto = q.integer(QStringLiteral("ID_CONJUNTO"));
        const int produto = q.integer(QStringLiteral("ID_PRODUTO"));
        // A key read as 0 counts as absent, and a set takes priority over a product when a row has
        // both.
        if (conjunto != 0) {
            l.tipo = u'C';
            l.codigo = conjunto;
            l.descricao = q.text(QStringLiteral("DESC_C"));
        } else if (produto != 0) {
            l.tipo = u'P';
            l.codigo = produto;
            l.descricao = q.text(QStringLiteral("DESC_P"));
        } else {
            continue; // names neither: not a link
        }
        // Lines compare by kind and key only, so a product linked twice appears once, keeping the
        // description of its first row.
        if (!out.contains(l))
            out << l;
    }
    return out;
}

bool incluir(Lado lado, int chave, const DadosCor& d, const QList<LinhaVinculoCor>& lista,
             const QList<LinhaVinculoCor>& retiradas)
{
    const TextosLado& t = textos(lado);
    // The first lambda reports whether the name is taken and the second does all the writes, with
    // the link rows written before the colour row.
    return writeIfFree(t.tabela + QStringLiteral(".COR"), QStringLiteral("A cor não foi cadastrada"),
                       [&] { return nomeExiste(lado, d.cor); },
                       [&] {
                           gravarVinculos(t, chave, lista, retiradas);
                           Sql(QStringLiteral("INSERT INTO ") + t.tabela + QStringLiteral(" (") + t.chave
                               + QStringLiteral(", COR, SIGLA) VALUES (:K, :C, :S)"))
                               .bind(QStringLiteral("K"), chave)
                               .bind(QStringLiteral("C"), d.cor)
                               .bind(QStringLiteral("S"), d.sigla)
                               .exec();
                           RegistrarLog(t.logIncluiu + d.cor + u')');
                       });
}

Cadastro cadastro(Lado lado)
{
    // These rows carry no deletion flag, so EXCLUIDO is a constant and deletion is found by the
    // ANULACAO query; WITH LOCK holds the colour row while the write goes on.
    static const Cadastro cor{QStringLiteral("SELECT 'N' AS EXCLUIDO FROM COR WHERE ID_COR = :K WITH LOCK"),
                              QStringLiteral("SELECT FIRST 1 1 FROM ANULACAO WHERE ID_COR = :K")};
    static const Cadastro estofado{QStringLiteral("SELECT 'N' AS EXCLUIDO FROM ESTOFADO WHERE ID_ESTOFADO = :K WITH LOCK"),
                                   QStringLiteral("SELECT FIRST 1 1 FROM ANULACAO WHERE ID_ESTOFADO = :K")};
    return lado == Lado::Cor ? cor : estofado;
}

bool alterar(Lado lado, int chave, const DadosCor& d, const QList<LinhaVinculoCor>& lista,
             const QList<LinhaVinculoCor>& retiradas)
{
    const TextosLado& t = textos(lado);
    // A changed name must be one no other colour of the side has.
    const auto tomado = [&] {
        Sql atual(QStringLiteral("SELECT COR FROM ") + t.tabela + QStringLiteral(" WHERE ") + t.chave + QStringLiteral(" = :K"));
        atual.bind(QStringLiteral("K"), chave).exec();
        // An unchanged name is never treated as taken, because nomeExiste would otherwise count
        // the colour's own row; only a new name, or a row no longer found, is checked.
        return (!atual.next() || atual.text(QStringLiteral("COR")) != d.cor) && nomeExiste(lado, d.cor);
    };
    return writeIfFree(t.tabela + QStringLiteral(".COR"), QStringLiteral("A cor não foi alterada"), tomado, [&] {
        // This check runs before any write, so a colour deleted or gone meanwhile throws before
        // its links or its row are touched.
        exigirRegistro(cadastro(lado), chave, Escrita::Alterar);
        gravarVinculos(t, chave, lista, retiradas);
        Sql(QStringLiteral("UPDATE ") + t.tabela + QStringLiteral(" SET COR = :C, SIGLA = :S WHERE ") + t.chave
            + QStringLiteral(" = :K"))
            .bind(QStringLiteral("K"), chave)
            .bind(QStringLiteral("C"), d.cor)
            .bind(QStringLiteral("S"), d.sigla)
            .exec();
        RegistrarLog(t.logAlterou + d.cor + u')');
    });
}

void excluir(Lado lado, int id, const QString& nome)
{
    const TextosLado& t = textos(lado);
    // If exigirRegistro throws, commit is never reached and the deletion is not kept.
    Transaction tx;
    exigirRegistro(cadastro(lado), id, Escrita::Excluir);
    // The colour row stays in place; deletion only records its key under this side's ANULACAO
    // column, which the lists then exclude.
    Sql(QStringLiteral("INSERT INTO ANULACAO (") + t.chave + QStringLiteral(") VALUES (:ID)"))
        .bind(QStringLiteral("ID"), id)
        .exec();
    RegistrarLog(t.logExcluiu + QString::number(id) + QStringLiteral(" (") + nome + u')');
    tx.commit();
}

QList<Vinculo> vinculosDoEditor(Lado lado)
{
    const TextosLado& t = textos(lado);
    // Includes the recipe link, which gravarVinculos never writes: that list holds only product
    // and set lines.
    return {t.produtos, t.conjuntos, t.materias};
}

} // namespace RegistroCores
