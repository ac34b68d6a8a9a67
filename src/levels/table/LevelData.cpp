// Key names of the level table's layer fields.
#include "levels/table/LevelData.h"

std::string LevelData::PipeKey(int slot, int layer) {
    return "pipe_" + std::to_string(slot) + "_" + std::to_string(layer);
}
