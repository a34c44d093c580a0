#include "TelasPessoal.h"

#include "Telas.h"

void registrarTelasPessoal()
{
}
