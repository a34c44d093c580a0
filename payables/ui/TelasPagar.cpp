#include "TelasPagar.h"

#include "Telas.h"

void registrarTelasPagar()
{
}
