// A level's identity up to the order of its tubes and the naming of its colours, so that the
// generator and the tests can tell when two levels are really the same puzzle.
#pragma once

#include <string>

#include "levels/table/LevelDataSave.h"

class LevelCanon {
  public:
    // Equal keys exactly when one level turns into the other by reordering tubes and renaming
    // colours (one to one). The key is also a readable level: tubes sorted, colours numbered 0...
    static std::string Key(const LevelDataSave& level);
};
