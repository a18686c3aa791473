#pragma once
// Where loafers go: every waiting point's loafing disc inside its room, off the room's walls and clear of its
// doorways. One line per point that is not, naming the point and what is wrong.
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace app {

std::vector<std::string> WaitingPointFaults(const engine::Scene& scene, const std::string& sceneFile);

} // namespace app
