// SingletonDontDestroy: base of the keep-alive service components. The first copy that comes to
// life is T::Instance() for the rest of the run, across scene loads; later copies go away.
#pragma once

#include "common/SingletonBase.h"

namespace Game::Common {

// T is the deriving component class itself:
//   class AdsManager : public SingletonDontDestroy<AdsManager> {
//       void Awake() override { SingletonDontDestroy::Awake(); ... }
//   };
// A registered copy's object survives scene loads; Instance() names the object it makes
// "<T>_Singleton".
template <class T>
class SingletonDontDestroy : public SingletonBase<T, true> {};

}  // namespace Game::Common
