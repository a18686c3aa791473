#pragma once
// One spot beside the producer where a listener stands during a hearing. Designers fill these inside the
// producer's list; the producer hands them out and frees them.
#include <vector>

#include "engine/scene/Fields.h"

namespace engine {
class GameObject;
}

namespace game {

class Human;

struct ListenerPlace {
    engine::GameObject* Position = nullptr;
    // True while the place is taken, whatever the name says. Designers leave it false.
    bool isEmpty = false;
    Human* Listener = nullptr;
};

// Reads the designers' list: an array of objects with "Position" (a reference), "isEmpty" and "Listener"
// (a person). An unknown key or a wrong type is an error that names the entry.
void ReadListenerPlaces(std::vector<ListenerPlace>& _places, const engine::SceneJson& _value,
                        engine::FieldContext& _context);

} // namespace game
