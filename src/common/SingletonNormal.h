// SingletonNormal: like SingletonDontDestroy, except that a copy placed in a scene ends with its
// scene; the next Instance() after that makes a new one.
#pragma once

#include "common/SingletonBase.h"

namespace Game::Common {

// Instance() names the object it makes "<T>_SingletonDestroy", and that object too survives
// scene loads; Awake registers a copy without moving its object out of its scene.
template <class T>
class SingletonNormal : public SingletonBase<T, false> {};

}  // namespace Game::Common
