#pragma once
// A player for balancing runs (--bot): it plays the tutorial through, then buys greedily, always the
// cheapest room, equipment or upgrade it can afford. It only reads what the screen shows and acts by
// fingers on the screen (taps and drags through the same hit testing as a real finger), never by
// calling a purchase. Every purchase, whoever made it, becomes a row of the purchases file.
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Host.h"

namespace engine {
class GameObject;
}

namespace game {
class Equipment;
class Room;
} // namespace game

namespace app {

class BalanceBot {
public:
    // The file is written as rows come; check IsOpen() before the run.
    BalanceBot(engine::Host& host, const std::string& purchasesPath);
    ~BalanceBot();
    BalanceBot(const BalanceBot&) = delete;
    BalanceBot& operator=(const BalanceBot&) = delete;

    bool IsOpen() const { return file_ != nullptr; }

    // Around each frame: the fingers of the coming frame, then what the frame bought.
    void BeforeFrame();
    void AfterFrame();

private:
    // One thing the greedy player can buy, with its price as the screen shows it.
    struct Offer {
        enum class Kind { Room, RoomUpgrade, Equipment, EquipmentUpgrade } kind = Kind::Room;
        game::Room* room = nullptr;
        game::Equipment* equipment = nullptr;
        double price = 0;
    };
    // What is bought, to tell purchases from one frame to the next.
    struct Holding {
        bool purchased = false;
        int level = 0;
        double price = 0;  // of the next purchase, as it stood before the frame
    };

    void Decide();
    void PlayTutorial();
    void PlayGreedy();
    // The concert when it can be held, and its show skipped; false when there is nothing of it to do.
    bool PlayConcert();
    std::vector<Offer> Offers() const;
    void Pursue(const Offer& offer);
    static std::string OfferKey(const Offer& offer);

    // Finger work: a tap at a point, a drag between two; each waits for the screen to settle after.
    void Tap(glm::vec2 at);
    void Drag(glm::vec2 from, glm::vec2 to);
    // Taps an interface element where nothing lies over it; false when it is hidden or covered.
    bool TapElement(engine::GameObject* element);
    // Taps a room in the studio, panning the view first when it is off the screen or under the interface.
    void TapRoom(game::Room& room);
    std::optional<glm::vec2> FreePointOf(engine::GameObject* element) const;
    // Taps the close control of what lies over the screen (an advert, an offer); false when it has none.
    bool Dismiss(engine::GameObject* blocker);
    static engine::GameObject* FindClose(engine::GameObject* root);

    static std::vector<Holding> Holdings(const std::vector<game::Room*>& _rooms);
    static std::vector<Holding> Holdings(const std::vector<game::Equipment*>& _equipment);
    void Write(const std::string& event, const std::string& what, std::optional<double> price);

    engine::Host& host_;
    std::FILE* file_ = nullptr;
    // The fingers of the coming frames, one entry a frame: down, moves, up.
    struct FingerStep {
        enum class Kind { None, Down, Move, Up } kind = Kind::None;
        glm::vec2 at{0.f};
    };
    std::vector<FingerStep> fingers_;
    std::size_t nextFinger_ = 0;
    int waitFrames_ = 0;
    std::vector<game::Room*> rooms_;
    std::vector<game::Equipment*> equipment_;
    std::vector<Holding> roomHoldings_, equipmentHoldings_;  // as they stood after the last frame
    bool tutorialWritten_ = false;
    int concertsHeld_ = -1;  // as it stood after the last frame; -1 before the first
    double concertTarget_ = 0;
    std::string pursued_;  // the offer of the last decision, and how many decisions in a row went to it
    int attempts_ = 0;
    std::map<std::string, double> shunned_;  // offers set aside, until that game time
    int pans_ = 0;  // drags in a row towards one room, so a room that never comes into view is given up
};

} // namespace app
