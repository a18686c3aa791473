#pragma once
// A sound clip as designers name it in the scene: "Reward" is data/Sounds/Reward.wav.
// The sound itself is loaded the first time the clip is played.
#include <string>

#include "engine/scene/Fields.h"

namespace engine {

struct AudioClip {
    std::string name;  // empty: no clip set

    bool IsSet() const { return !name.empty(); }
};

// The designer field of a clip: a name, or null / "" for none.
//   f.Custom("_reward", engine::ClipField(&SoundController::_reward));
template <class T>
typename Fields<T>::Setter ClipField(AudioClip T::*member) {
    return [member](T& self, const SceneJson& v, FieldContext&) {
        (self.*member).name = v.is_null() ? std::string() : ReadString(v);
    };
}

} // namespace engine
