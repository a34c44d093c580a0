// The schema folder of the source tree the programs were built from: the last place the
// database creator looks (see DatabaseCreator::schemaDir). The one compiled text that holds
// the clone's absolute folder, kept this small so that a clone in another folder recompiles
// only it and reuses the compiler cache for everything else.
namespace DatabaseCreator {
const char* pastaEsquemaDaFonte() { return ORV_DEFAULT_SCHEMA_DIR; }
}
