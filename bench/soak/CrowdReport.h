#pragma once
// How the studio's people move over a long run, person by person: jams, walks out of the building, pieces
// of equipment held for someone who is not coming, people standing inside furniture, and people the crowd
// has no room for. Sampled a few times a second of game time; written as one JSON object.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
namespace game {
class Human;
class Equipment;
} // namespace game

namespace bench {

class CrowdReport {
public:
    // Reads the building's footprint, the street and the furniture from the scene.
    explicit CrowdReport(const engine::Scene& scene);
    // People added to load the crowd: they count as walkers (stranded, walked, intrusions) but not as members.
    void AddWalker(const game::Human* human) { walkers_.insert(human); }
    // Looks at everyone once; `now` is the game time in seconds.
    void Sample(const engine::Scene& scene, double now);
    nlohmann::ordered_json Result() const;
    // What the targets of a healthy studio ask: no stalls, trips out, orphaned reservations, intrusions or
    // stranded people.
    bool Clean() const;

private:
    struct Rect {
        glm::vec3 centre;
        float halfX, halfZ, cosYaw, sinYaw;
        bool Contains(const glm::vec3& p, float margin) const;
    };
    struct Person {
        glm::vec3 anchor{0.f};
        double anchorTime = -1;
        bool stalled = false;
        bool outside = false;
        bool intruding = false;
        double unplacedSince = -1;
        bool stranded = false;
        glm::vec3 start{0.f};
        glm::vec3 goal{0.f};
        std::string state, toward;  // the member's state and the piece it is headed for, as the stall began
        bool started = false, walked = false;
    };
    void SampleMember(game::Human& human, Person& person, double now, double dt);
    void EndStall(Person& person, double now);
    void SampleEquipment(const game::Equipment& piece, double now, float period);

    Rect building_{}, street_{};
    std::vector<Rect> furniture_;
    std::map<const game::Human*, Person> people_;
    std::set<const game::Human*> walkers_;
    std::map<const game::Equipment*, double> orphanedSince_;
    std::map<const game::Equipment*, bool> orphanCounted_;
    double last_ = -1;

    double memberSeconds_ = 0;
    int stalls_ = 0;
    nlohmann::ordered_json stallPlaces_ = nlohmann::ordered_json::array();  // the first few
    double stallMemberSeconds_ = 0, longestStall_ = 0;
    int outsideTrips_ = 0;
    int orphaned_ = 0;
    int intrusions_ = 0;
    int stranded_ = 0;
};

} // namespace bench
