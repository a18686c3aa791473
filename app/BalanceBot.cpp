/*
 * Plays the game through queued finger events and logs what each frame changed. BeforeFrame sends
 * at most one finger step a frame, and asks Decide for a new action only when the queue is used up
 * and waitFrames_ has run down. Decide turns to the tutorial, the concert or the cheapest
 * affordable offer, and each of these looks at the windows as they stand and takes one small step,
 * so no plan is carried between decisions. AfterFrame is independent of that choice: it compares
 * what is owned with the snapshot of the frame before and writes the differences. The two sides
 * meet in attempts_, which each written event sets back to zero.
 */
#include "app/BalanceBot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/TapTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/config/RoomEquipmentConfig.h"
#include "game/config/TypeRoom.h"
#include "game/economy/GameController.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/Room.h"
#include "game/schedule/ConcertController.h"
#include "game/tutorial/TutorController.h"
#include "game/ui/EquipmentContainerUI.h"
#include "game/ui/RoomTriger.h"
#include "game/ui/WindowBuyRoom.h"
#include "game/ui/WindowRoom.h"
#include "game/ui/WindowsController.h"

namespace app {

namespace {

// Long enough for a window to slide in (0.2 s) or out and finish its delayed close (0.3 s).
constexpr int kSettleFrames = 24;
constexpr int kIdleFrames = 30;       // nothing to buy yet: look again in half a second
// Move steps in one drag; with the down and the up a drag takes 12 frames.
constexpr int kDragFrames = 10;
// Longer shifts are cut to this length. TapRoom looks again after each drag, so a far room is
// reached in several.
constexpr float kMaxDragPixels = 600.f;
constexpr float kScreenMargin = 40.f;  // a room this close to the edge is panned in first
constexpr int kMaxPans = 8;
constexpr int kMaxAttempts = 60;      // steps towards one offer (about half a minute) before it is set aside
// Measured on host_.time.time, the same clock as the first column of the file.
constexpr double kShunSeconds = 120.0;
// The studio scene's controls that no component field names: the tutorial's continue control and,
// inside the windows, the room window's upgrade and equipment buttons and the buy-room window's.
constexpr const char* kContinuePath = "Canvas/Tutorial/Panel/Bubble/Continue";
constexpr const char* kRoomUpgradeChild = "Upgrade";
constexpr const char* kEquipmentBuyChild = "Equipment/Buy";
constexpr const char* kBuyRoomChild = "Buy";
constexpr const char* kCloseChild = "Close";
// With TutorComplete set, steps 1 to 18 still count as the hand-over; step 0 and steps from 19 on
// count as finished. Decide and AfterFrame must agree on this range.
constexpr int kLastTutorStep = 19;
// Its own finger: an input script played beside it taps with the first fingers.
constexpr int kFinger = 10;

// Walks up the parents and counts the object itself, so a hit on a label inside a button is a hit
// on the button. A null object, as from a raycast that met nothing, gives false.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (; object; object = object->Parent())
        if (object == ancestor) return true;
    return false;
}

// Searches the scene on each call. Without a match the result is null: Offers then leaves the room
// out, and TapRoom can only wait.
const game::RoomTriger* TrigerOf(const engine::Scene& scene, const game::Room& room) {
    for (const game::RoomTriger* t : scene.FindComponents<game::RoomTriger>())
        if (t->SelfRoom == &room) return t;
    return nullptr;
}

// These words serve twice, as the event column of the file and as the first part of the offer
// keys.
const char* KindName(bool room, bool upgrade) {
    if (room) return upgrade ? "room_upgrade" : "room";
    return upgrade ? "equipment_upgrade" : "equipment";
}

} // namespace

// Mode "w" empties a file left from an earlier run. If opening fails, file_ stays null: Write then
// skips its rows, but the bot would still play.
BalanceBot::BalanceBot(engine::Host& host, const std::string& purchasesPath) : host_(host) {
    file_ = std::fopen(purchasesPath.c_str(), "w");
    if (file_) std::fputs("time_s,event,what,price\n", file_);
}

BalanceBot::~BalanceBot() {
    if (file_) std::fclose(file_);
}

// A tap decided in frame 1 sends its down in that same frame and its up in frame 2. The 24 settle
// frames run down over frames 3 to 26, and the next decision falls in frame 27.
void BalanceBot::BeforeFrame() {
    if (nextFinger_ >= fingers_.size() && waitFrames_ == 0) {
        fingers_.clear();
        nextFinger_ = 0;
        Decide();
    }
    if (nextFinger_ < fingers_.size()) {
        const FingerStep step = fingers_[nextFinger_++];
        switch (step.kind) {
        case FingerStep::Kind::Down: host_.input.QueueFingerDown(kFinger, step.at); break;
        case FingerStep::Kind::Move: host_.input.QueueFingerMove(kFinger, step.at); break;
        case FingerStep::Kind::Up: host_.input.QueueFingerUp(kFinger, step.at); break;
        case FingerStep::Kind::None: break;
        }
        // Returning here keeps the wait from running while steps are left, so settling is counted
        // from the last finger event.
        return;
    }
    if (waitFrames_ > 0) --waitFrames_;
}

void BalanceBot::AfterFrame() {
    // Rooms and equipment are all in the scene from the start and never go away.
    if (rooms_.empty() && equipment_.empty()) {
        rooms_ = host_.scene.FindComponents<game::Room>();
        equipment_ = host_.scene.FindComponents<game::Equipment>();
        // Taking the first snapshot here makes the comparison below find no difference in the
        // first frame, so what a saved game already owns is not written as bought.
        roomHoldings_ = Holdings(rooms_);
        equipmentHoldings_ = Holdings(equipment_);
    }
    const auto roomsNow = Holdings(rooms_);
    for (std::size_t i = 0; i < rooms_.size(); ++i) {
        // Snapshots pair up with rooms_ by index, which holds because the list is not changed once
        // it is filled.
        const Holding& a = roomHoldings_[i];
        const Holding& b = roomsNow[i];
        const std::string what = game::TypeRoomName(rooms_[i]->TypeThisRoom);
        // The price comes from the older snapshot, since the one read now already belongs to the
        // next purchase. A room bought and raised within one frame gives a single "room" row, and
        // a rise of several levels gives one upgrade row at the first price.
        if (!a.purchased && b.purchased) Write(KindName(true, false), what, a.price);
        else if (a.purchased && b.level > a.level) Write(KindName(true, true), what, a.price);
    }
    // Replaced only after the loop has compared the two, so each change is written once.
    roomHoldings_ = roomsNow;
    const auto equipmentNow = Holdings(equipment_);
    for (std::size_t i = 0; i < equipment_.size(); ++i) {
        const Holding& a = equipmentHoldings_[i];
        const Holding& b = equipmentNow[i];
        if (!a.purchased && b.purchased) Write(KindName(false, false), equipment_[i]->Id, a.price);
        else if (a.purchased && b.purchased && b.level > a.level) Write(KindName(false, true), equipment_[i]->Id, a.price);
    }
    equipmentHoldings_ = equipmentNow;
    if (const game::ConcertController* concert = game::ConcertController::Instance) {
        // While concertsHeld_ is -1 the count is only stored, so concerts held before the run give
        // no row. The row carries the fame as it is now, and in the price column the audience
        // target as it stood after the previous frame.
        if (concertsHeld_ >= 0 && concert->ConcertsHeld > concertsHeld_)
            Write("concert", std::to_string(concert->Fame), concertTarget_);
        concertsHeld_ = concert->ConcertsHeld;
        concertTarget_ = concert->AudienceTarget();
    }

    const game::TutorController* tutor = game::TutorController::Instance;
    // A scene without a tutorial controller counts as handed over, so the row then appears after
    // the first frame.
    const bool handedOver = !tutor || (tutor->TutorComplete && (tutor->CurTutorStep == 0 || tutor->CurTutorStep >= kLastTutorStep));
    if (handedOver && !tutorialWritten_) {
        tutorialWritten_ = true;
        Write("tutorial_complete", "", std::nullopt);
    }
}

std::vector<BalanceBot::Holding> BalanceBot::Holdings(const std::vector<game::Room*>& _rooms) {
    std::vector<Holding> out;
    out.reserve(_rooms.size());
    for (const game::Room* room : _rooms) {
        // A room with no row for its level gets price 0 but keeps its place, as the snapshots are
        // matched by index.
        const game::RoomConfig* row = room->LevelRow();
        out.push_back({room->Purchased, room->CurrentLevel, row ? row->Price : 0.0});
    }
    return out;
}

std::vector<BalanceBot::Holding> BalanceBot::Holdings(const std::vector<game::Equipment*>& _equipment) {
    std::vector<Holding> out;
    out.reserve(_equipment.size());
    for (const game::Equipment* e : _equipment) out.push_back({e->Purchased, e->CurrentLevel, e->Price()});
    return out;
}

// The reset stands before the file check, so progress is noticed even when nothing can be written.
// It applies to every event, not just to the offer being pursued.
void BalanceBot::Write(const std::string& event, const std::string& what, std::optional<double> price) {
    attempts_ = 0;
    if (!file_) return;
    std::fprintf(file_, "%.2f,%s,%s,", host_.time.time, event.c_str(), what.c_str());
    // Fifteen significant digits print a price such as 1500000 in full, without an exponent. With
    // no price the column stays empty, as in "12.50,tutorial_complete,,".
    if (price) std::fprintf(file_, "%.15g", *price);
    std::fputc('\n', file_);
    // Flushed row by row, so that the rows so far are with the system even if the run is cut
    // short.
    std::fflush(file_);
}

// The order matters: an active tutorial takes every decision, and the concert goes before
// purchases. A tutorial that is not complete but stands at step 0 does not hold the bot back.
void BalanceBot::Decide() {
    const game::TutorController* tutor = game::TutorController::Instance;
    if (tutor && !tutor->TutorComplete && tutor->CurTutorStep > 0) {
        PlayTutorial();
        return;
    }
    if (tutor && tutor->TutorComplete && tutor->CurTutorStep > 0 && tutor->CurTutorStep < kLastTutorStep) {
        waitFrames_ = kIdleFrames;  // the hand-over is still under way
        return;
    }
    if (PlayConcert()) return;
    PlayGreedy();
}

// True also when it could only wait, since PlayGreedy must not act in the same decision. Each call
// does one thing: it skips the show, closes one window or taps the hold control, and later
// decisions do the rest.
bool BalanceBot::PlayConcert() {
    const game::ConcertController* concert = game::ConcertController::Instance;
    if (!concert) return false;
    // The show covers the studio: a player who has seen it skips it.
    if (concert->Showing) {
        if (!concert->ShowPanel || !TapElement(concert->ShowPanel->FindChild(kCloseChild))) waitFrames_ = kIdleFrames;
        return true;
    }
    if (!concert->HoldButton || !concert->HoldButton->ActiveInHierarchy()) return false;
    // The room windows lie over the control: closed first, as a player would.
    auto* windows = game::WindowsController::Instance.get();
    if (windows && windows->RoomWindow && windows->RoomWindow->IsShown()) {
        if (!TapElement(windows->RoomWindow->CloseZone)) waitFrames_ = kIdleFrames;
        return true;
    }
    if (windows && windows->BuyRoomWindow && windows->BuyRoomWindow->IsShown()) {
        if (!TapElement(windows->BuyRoomWindow->gameObject()->FindChild(kCloseChild))) waitFrames_ = kIdleFrames;
        return true;
    }
    if (!TapElement(concert->HoldButton)) waitFrames_ = kIdleFrames;
    return true;
}

// Dereferences the controller unchecked; Decide calls it only after finding one.
void BalanceBot::PlayTutorial() {
    game::TutorController& tutor = *game::TutorController::Instance;
    auto* windows = game::WindowsController::Instance.get();
    const game::WindowRoom* roomWindow = windows ? windows->RoomWindow : nullptr;
    const game::WindowBuyRoom* buyWindow = windows ? windows->BuyRoomWindow : nullptr;
    // Waits instead of tapping while the step does not yet allow moving on, or when the control
    // cannot be reached.
    auto proceed = [&] {
        if (!tutor.CanMovedNextStep || !TapElement(host_.scene.Find(kContinuePath))) waitFrames_ = kIdleFrames;
    };
    switch (tutor.CurTutorStep) {
    case 4:
        // Taps the room until the buy window is shown, then the buy control in it, over separate
        // decisions.
        if (buyWindow && buyWindow->IsShown()) {
            if (!TapElement(tutor.BuyCastingButton ? tutor.BuyCastingButton->gameObject() : nullptr)) waitFrames_ = kIdleFrames;
        } else if (tutor.BuyCastingRoom) {
            TapRoom(*tutor.BuyCastingRoom);
        }
        break;
    case 6:
        // The room window has to be open before the continue control is pressed. With no room to
        // tap, it goes straight on.
        if ((roomWindow && roomWindow->IsShown()) || !tutor.BuyCastingRoom) proceed();
        else TapRoom(*tutor.BuyCastingRoom);
        break;
    case 11: {
        const auto* entry = tutor.LightEquipment ? tutor.LightEquipment->SelfEquipmentContainerUI : nullptr;
        if (!entry || !TapElement(entry->gameObject())) waitFrames_ = kIdleFrames;
        break;
    }
    case 12:
        if (!TapElement(tutor.EquipmentUpgradeButtonInRoom ? tutor.EquipmentUpgradeButtonInRoom->gameObject() : nullptr))
            waitFrames_ = kIdleFrames;
        break;
    case 1: case 2: case 7: case 8: case 9: case 10: case 13: case 15: case 16:
        proceed();
        break;
    default:  // the script's own steps: the purchase, the timers, the hand-over
        waitFrames_ = kIdleFrames;
        break;
    }
}

// Built afresh for each decision, as a purchase changes prices and what is on offer. Money is not
// looked at here; PlayGreedy filters by it. Until the tutorial is complete room upgrades are held
// back, while rooms and equipment are not.
std::vector<BalanceBot::Offer> BalanceBot::Offers() const {
    std::vector<Offer> offers;
    const bool tutorDone = !game::TutorController::Instance || game::TutorController::Instance->TutorComplete;
    const auto& rooms = rooms_;
    for (game::Room* room : rooms) {
        const game::RoomConfig* row = room->LevelRow();
        // The row gives the price, and the triger is what TapRoom needs to find the room on the
        // screen.
        if (!row || !TrigerOf(host_.scene, *room)) continue;
        if (!room->Purchased) offers.push_back({Offer::Kind::Room, room, nullptr, row->Price});
        // A room or a piece at its best shows "Max" and no price: nothing to buy there.
        else if (tutorDone && !room->AtMax()) offers.push_back({Offer::Kind::RoomUpgrade, room, nullptr, row->Price});
    }
    for (game::Equipment* e : equipment_) {
        // Only what the room windows list; a free piece would be bought over and over.
        const auto* row = e->SelfRoomEquipmentConfig;
        if (!row || !e->SelfEquipmentContainerUI || !(e->Price() > 0) || e->AtMax()) continue;
        // Equipment is tied to its room by room type, and Pursue reaches it through that room's
        // window, so a piece whose room is not bought yet is no offer.
        const auto room = std::find_if(rooms.begin(), rooms.end(),
                                       [&](const game::Room* r) { return r->TypeThisRoom == row->CurrentTypeRoom; });
        if (room == rooms.end() || !(*room)->Purchased) continue;
        offers.push_back({e->Purchased ? Offer::Kind::EquipmentUpgrade : Offer::Kind::Equipment, *room, e, e->Price()});
    }
    return offers;
}

// With 500 in hand and offers at 300, 200 and 800 it takes the one at 200; it does not save up for
// the dearer one. At equal prices the earlier offer stays, so rooms go before equipment.
void BalanceBot::PlayGreedy() {
    const double money = game::GameController::Instance ? game::GameController::Instance->CurrentCountMoney : 0.0;
    const double now = host_.time.time;
    std::optional<Offer> best;
    for (const Offer& offer : Offers()) {
        const auto shunned = shunned_.find(OfferKey(offer));
        // Entries are not erased: once their time has come they stop matching and the offer takes
        // part again.
        if (shunned != shunned_.end() && shunned->second > now) continue;
        if (offer.price <= money && (!best || offer.price < best->price)) best = offer;
    }
    if (!best) {
        waitFrames_ = kIdleFrames;
        return;
    }
    // An offer the fingers cannot reach (always covered, never on screen) must not stop the run.
    const std::string key = OfferKey(*best);
    // The first decision for an offer gives 0 and each further one in a row adds 1, so 61 are
    // pursued and the 62nd sets the offer aside. A change of offer starts again from 0.
    attempts_ = key == pursued_ ? attempts_ + 1 : 0;
    pursued_ = key;
    if (attempts_ > kMaxAttempts) {
        std::fprintf(stderr, "balance bot: at %.0f s, %s stays out of reach; tried again in %.0f s\n", now, key.c_str(),
                     kShunSeconds);
        // From the next decision on the cheapest of the remaining offers gets its turn.
        shunned_[key] = now + kShunSeconds;
        attempts_ = 0;
        waitFrames_ = kIdleFrames;
        return;
    }
    Pursue(*best);
}

// Must come out the same from one decision to the next, since attempts_ and shunned_ recognise an
// offer by it alone. Equipment goes by its scene path here, but by its Id in the file.
std::string BalanceBot::OfferKey(const Offer& offer) {
    const bool room = offer.kind == Offer::Kind::Room || offer.kind == Offer::Kind::RoomUpgrade;
    const bool upgrade = offer.kind == Offer::Kind::RoomUpgrade || offer.kind == Offer::Kind::EquipmentUpgrade;
    const std::string what = room ? game::TypeRoomName(offer.room->TypeThisRoom)
                                  : offer.equipment->gameObject()->Path();
    return std::string(KindName(room, upgrade)) + " " + what;
}

// Takes one step, judged by which window is open now. For a piece of equipment while another
// room's window is open, that means four decisions at least: close that window, tap the right
// room, select the entry, tap buy.
void BalanceBot::Pursue(const Offer& offer) {
    auto* windows = game::WindowsController::Instance.get();
    if (!windows || !windows->RoomWindow || !windows->BuyRoomWindow) {
        waitFrames_ = kIdleFrames;
        return;
    }
    game::WindowRoom& roomWindow = *windows->RoomWindow;
    game::WindowBuyRoom& buyWindow = *windows->BuyRoomWindow;
    auto tapOrWait = [this](engine::GameObject* element) {
        if (!TapElement(element)) waitFrames_ = kIdleFrames;
    };
    auto child = [](game::Window& w, const char* path) { return w.gameObject()->FindChild(path); };
    // A window on its way out: its close is not over until WindowActive drops.
    if (windows->WindowActive && !roomWindow.IsShown() && !buyWindow.IsShown()) {
        waitFrames_ = kSettleFrames;
        return;
    }
    if (offer.kind == Offer::Kind::Room) {
        if (roomWindow.IsShown()) tapOrWait(roomWindow.CloseZone);
        else if (buyWindow.IsShown() && buyWindow.SelfRoomController == offer.room) tapOrWait(child(buyWindow, kBuyRoomChild));
        else if (buyWindow.IsShown()) tapOrWait(child(buyWindow, kCloseChild));
        else TapRoom(*offer.room);
        return;
    }
    if (buyWindow.IsShown()) {
        tapOrWait(child(buyWindow, kCloseChild));
    } else if (roomWindow.IsShown() && roomWindow.SelfRoomController == offer.room) {
        if (offer.kind == Offer::Kind::RoomUpgrade) {
            tapOrWait(child(roomWindow, kRoomUpgradeChild));
        } else {
            // Used without a null check because Offers lists only equipment that has an entry.
            const game::EquipmentContainerUI* entry = offer.equipment->SelfEquipmentContainerUI;
            // The room window has one buy control for all its entries, so the wanted entry must be
            // selected first.
            tapOrWait(entry->Selected ? child(roomWindow, kEquipmentBuyChild) : entry->gameObject());
        }
    } else if (roomWindow.IsShown()) {
        tapOrWait(roomWindow.CloseZone);
    } else {
        TapRoom(*offer.room);
    }
}

void BalanceBot::Tap(glm::vec2 at) {
    fingers_.push_back({FingerStep::Kind::Down, at});
    fingers_.push_back({FingerStep::Kind::Up, at});
    waitFrames_ = kSettleFrames;
}

// For a drag from x 100 to x 400 the moves land on 130, 160 and so on up to 400. The wait is
// short, as no window has to slide in or out afterwards.
void BalanceBot::Drag(glm::vec2 from, glm::vec2 to) {
    fingers_.push_back({FingerStep::Kind::Down, from});
    for (int i = 1; i <= kDragFrames; ++i)
        fingers_.push_back({FingerStep::Kind::Move, from + (to - from) * (static_cast<float>(i) / kDragFrames)});
    fingers_.push_back({FingerStep::Kind::Up, to});
    waitFrames_ = 2;
}

// Finds a point where the topmost interface hit is the element or something inside it, so a partly
// covered button can still be pressed. For a 200 by 100 element with its minimum at (50, 20) it
// tries (150, 70), then (90, 50), (130, 50) and so on. Empty if the element is null, inactive,
// without a screen rectangle or covered at every point tried.
std::optional<glm::vec2> BalanceBot::FreePointOf(engine::GameObject* element) const {
    if (!element || !element->ActiveInHierarchy()) return std::nullopt;
    const glm::vec2 screen(host_.input.ScreenWidth(), host_.input.ScreenHeight());
    const auto rect = engine::ScreenRectOf(*element, screen);
    if (!rect) return std::nullopt;
    // The centre first, then a grid over the inner part, where a finger would try next.
    std::vector<glm::vec2> tries{rect->Center()};
    for (float fy : {0.3f, 0.5f, 0.7f})
        for (float fx : {0.2f, 0.4f, 0.6f, 0.8f}) tries.push_back(rect->min + rect->Size() * glm::vec2(fx, fy));
    for (const glm::vec2 p : tries) {
        if (!(p.x >= 0.f && p.y >= 0.f && p.x < screen.x && p.y < screen.y)) continue;
        if (IsWithin(host_.ui.RaycastAt(p), element)) return p;
    }
    return std::nullopt;
}

// True means that a tap was queued, not that this element was pressed: it may have gone to the
// close control of whatever covers it. Callers therefore leave the next step to a later decision.
bool BalanceBot::TapElement(engine::GameObject* element) {
    if (const auto at = FreePointOf(element)) {
        Tap(*at);
        return true;
    }
    // Covered: an advert or another window lies over it, and a player closes that first.
    if (!element || !element->ActiveInHierarchy()) return false;
    const glm::vec2 screen(host_.input.ScreenWidth(), host_.input.ScreenHeight());
    const auto rect = engine::ScreenRectOf(*element, screen);
    return rect && Dismiss(host_.ui.RaycastAt(rect->Center()));
}

// Climbs until the parent is a root: from a text in Canvas/Advert/Panel it arrives at Advert, and
// looks for a close control in that whole branch.
bool BalanceBot::Dismiss(engine::GameObject* blocker) {
    if (!blocker) return false;
    // The blocker's own piece of the canvas: the child of the canvas it belongs to.
    engine::GameObject* piece = blocker;
    while (piece->Parent() && piece->Parent()->Parent()) piece = piece->Parent();
    engine::GameObject* close = FindClose(piece);
    if (!close) return false;
    // FreePointOf is asked directly, not TapElement, which would call back into Dismiss if the
    // close control were covered too.
    const auto at = FreePointOf(close);
    if (!at) return false;
    Tap(*at);
    return true;
}

// Depth first, and the first match wins. An inactive object ends its whole branch, so the close
// control of a hidden panel is not picked. The name alone is not enough; the object must also
// carry a Button.
engine::GameObject* BalanceBot::FindClose(engine::GameObject* root) {
    if (!root || !root->ActiveInHierarchy()) return nullptr;
    if (root->Name() == kCloseChild && root->GetComponent<engine::Button>()) return root;
    for (engine::GameObject* child : root->Children())
        if (auto* found = FindClose(child)) return found;
    return nullptr;
}

// Queues one action or waits: it closes a cover, taps the room, or drags the view. After a drag
// the next decision comes back here and projects the room again with the moved camera.
void BalanceBot::TapRoom(game::Room& room) {
    const game::RoomTriger* triger = TrigerOf(host_.scene, room);
    const engine::TapTarget* target = triger ? triger->gameObject()->GetComponent<engine::TapTarget>() : nullptr;
    const engine::Camera* camera = engine::Camera::Main(host_.scene);
    if (!target || !camera) {
        waitFrames_ = kIdleFrames;
        return;
    }
    const glm::vec2 screen(host_.input.ScreenWidth(), host_.input.ScreenHeight());
    const glm::vec3 world = target->gameObject()->Position() + target->center;
    const glm::vec3 onScreen = camera->WorldToScreen(world, screen);
    const glm::vec2 p(onScreen.x, onScreen.y);
    // A point behind the camera can still project to screen coordinates, hence the test on z.
    const bool inside = onScreen.z > 0.f && p.x >= kScreenMargin && p.y >= kScreenMargin &&
                        p.x < screen.x - kScreenMargin && p.y < screen.y - kScreenMargin;
    engine::GameObject* cover = inside ? host_.ui.RaycastAt(p) : nullptr;
    // A cover without a close control leaves the room unclear, so the view is panned to bring the
    // room out from under it.
    if (cover && Dismiss(cover)) return;
    bool clear = inside && !cover;
    if (clear) {
        // The nearest box under the finger must be this room's.
        const engine::Ray ray = camera->ScreenPointToRay(p, screen);
        const auto mine = target->Hit(ray);
        clear = mine.has_value();
        for (const engine::TapTarget* other : host_.scene.FindComponents<engine::TapTarget>()) {
            // Testing clear first also protects the comparison below: if the ray missed this
            // room's own box, mine is empty and must not be read.
            if (!clear || other == target || !other->IsActiveAndEnabled()) continue;
            if (const auto d = other->Hit(ray); d && *d < *mine) clear = false;
        }
    }
    if (clear) {
        pans_ = 0;
        Tap(p);
        return;
    }
    // Eight tries at panning are allowed; the ninth in a row gives up, waits, and starts the count
    // anew.
    if (++pans_ > kMaxPans) {
        pans_ = 0;
        waitFrames_ = kIdleFrames;
        return;
    }
    // Pan the room towards the middle of the screen: the ground under the finger follows it.
    const glm::vec2 middle = screen * glm::vec2(0.5f, 0.45f);
    glm::vec2 shift = middle - p;
    // Without a usable projection there is no direction to drag in.
    if (onScreen.z <= 0.f || !std::isfinite(shift.x) || !std::isfinite(shift.y)) {
        waitFrames_ = kIdleFrames;
        return;
    }
    // Scaling both parts alike keeps the direction: a shift of (900, 0) becomes (600, 0).
    if (const float length = glm::length(shift); length > kMaxDragPixels) shift *= kMaxDragPixels / length;
    // Centres the stroke on the screen: at 1000 by 800 a shift of (600, 0) runs from (200, 400) to
    // (800, 400).
    const glm::vec2 from = screen * 0.5f - shift * 0.5f;
    engine::GameObject* onFrom = host_.ui.RaycastAt(from);
    engine::GameObject* onTo = host_.ui.RaycastAt(from + shift);
    if (onFrom || onTo) {
        // A drag that starts on the interface moves nothing: close what covers the view (an advert).
        if (!Dismiss(onFrom ? onFrom : onTo)) waitFrames_ = kIdleFrames;
        return;
    }
    Drag(from, from + shift);
}

} // namespace app
