/*
 * Turns a scene's JSON array into listener places, entry by entry. Plain values are read at once,
 * while object references go to the context as callbacks that write into the vector. Errors are
 * rethrown with the entry's index and key in front.
 */
#include "game/people/ListenerPlace.h"

#include <stdexcept>
#include <string>

#include "game/people/Human.h"

namespace game {

void ReadListenerPlaces(std::vector<ListenerPlace>& _places, const engine::SceneJson& _value,
                        engine::FieldContext& _context) {
    if (!_value.is_array()) engine::FieldTypeError("an array of listener places", _value);
    // Sized once, before a callback is handed over: the callbacks hold the vector by reference and
    // an index, so it must outlive them and not shrink until they have run.
    _places.assign(_value.size(), ListenerPlace{});
    for (std::size_t i = 0; i < _value.size(); ++i) {
        const auto& entry = _value[i];
        const std::string where = "listener place " + std::to_string(i);
        if (!entry.is_object()) throw std::runtime_error(where + ": expected an object, got " + entry.type_name());
        for (const auto& [key, v] : entry.items()) {
            try {
                if (key == "Position")
                    _context.DeferObject(engine::ReadReference(v),
                                         [&_places, i](engine::GameObject* o) { _places[i].Position = o; });
                else if (key == "isEmpty")
                    _places[i].isEmpty = engine::ReadBool(v);
                else if (key == "Listener")
                    _context.DeferObject(engine::ReadReference(v), [&_places, i, where](engine::GameObject* o) {
                        try {
                            _places[i].Listener = engine::Fields<Human>::ComponentOn<Human>(o);
                        } catch (const std::exception& e) {
                            // A callback run after the loop is out of reach of the outer catch, so
                            // it names the entry and key itself.
                            throw std::runtime_error(where + ", \"Listener\": " + e.what());
                        }
                    });
                else
                    throw std::runtime_error("unknown key");
            } catch (const std::exception& e) {
                throw std::runtime_error(where + ", \"" + key + "\": " + e.what());
            }
        }
    }
}

} // namespace game
