// molvek maps: the title, the three on-screen keyboard rows, the board and the typed row.
#include "programs/molvek/maps.h"

namespace molvek {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

const int titleMap[titleColumns] = {13, 15, 12, 22, 5, 11};

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

int kbMap1[kbColumns1] = {17, 23, 5, 18, 20, 25, 21, 9, 15, 16};
int kbMap2[kbColumns2] = {1, 19, 4, 6, 7, 8, 10, 11, 12};
int kbMap3[kbColumns3] = {26, 24, 3, 22, 2, 14, 13};
int mainMap[boardCells] = {};
int tempMap[boardColumns] = {};

} // namespace molvek
