// zembrix pipe maps: the one-column tile maps of the pipes and the player's one-cell map.
#include "programs/zembrix/pipe_maps.h"

namespace zembrix {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

const int pipeMapXS[pipeMapXSRows] = {1, 1};
const int pipeMapS[pipeMapSRows] = {1, 1, 1};
const int pipeMapM[pipeMapMRows] = {1, 1, 1, 1};
const int pipeMapL[pipeMapLRows] = {1, 1, 1, 1, 1};

const int playerObject[1] = {3};

} // namespace zembrix
