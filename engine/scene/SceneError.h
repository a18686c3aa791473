#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A scene file a designer must fix; the message names the file, the object and the field.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
