/*
 * Shows one room at a time with its income, its upgrade price and a list of its equipment, and
 * spends the player's money on levels of either. CreateEquipmentContainer adds a list entry for a
 * piece of equipment; RefreshUI shows the entries of the room in SelfRoomController and selects
 * the first, and the selected entry decides what the equipment panel and its button act on.
 * Upgrade prices and the levels a press buys both come from RoomPlan and EquipmentPlan, so label
 * and press agree. ShowWindow only brings the window in, so SelfRoomController must be set and
 * RefreshUI called for the content to match.
 */
#include "game/ui/WindowRoom.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/camera/TouchCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/NumericText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AppEventRequests.h"
#include "game/config/CheckedTables.h"
#include "game/config/RoomEquipmentConfig.h"
#include "game/economy/FormattingNum.h"
#include "game/economy/GameController.h"
#include "game/people/InterviewEntity.h"
#include "game/people/PodiumEntity.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/Room.h"
#include "game/tutorial/TutorRequests.h"
#include "game/ui/EquipmentContainerUI.h"
#include "game/ui/FeedbackRequests.h"

namespace game {

namespace {

// Start schedules the sort with this delay, so the entries created by then are put in order
// together; one created later stays where it was added.
constexpr double kSortDelaySeconds = 2.0;
// The tutorial keeps the window open through its first twelve steps.
constexpr int kLastTutorStepWithWindowHeld = 12;
// The casting podium and the interview places lead the lists of their rooms, whatever their sort keys
// and whatever the designers named them.
constexpr const char* kMaxKey = "Max";
// The choice is stored under this name as the enum's integer. Under another name a saved choice
// would not be found, and Start would fall back to One.
constexpr const char* kBuyAmountKey = "BuyAmount";
constexpr const char* kBuyMaxTextKey = "BuyAmountMax";

// Tells by the object's type, since dynamic_cast gives null for equipment of another class;
// neither the Id nor the table row matters.
bool Leads(const Equipment& _equipment) {
    return dynamic_cast<const PodiumEntity*>(&_equipment) || dynamic_cast<const InterviewEntity*>(&_equipment);
}

// Entries without a table row are never shown; they go to the end.
int SortKey(const EquipmentContainerUI* _entry) {
    // An entry with no equipment counts like one with no row: both get INT_MAX and sort behind
    // every smaller key.
    const Equipment* e = _entry->SelfEquipment;
    return e && e->SelfRoomEquipmentConfig ? e->SelfRoomEquipmentConfig->ScalesForSort : INT_MAX;
}

// The levels a press buys when it is more than one.
std::string LevelsText(const BulkPlan& _plan) { return _plan.levels > 1 ? "+" + std::to_string(_plan.levels) : ""; }

// Two decimals for each axis, so (1, 0.5, -2) reads "(1.00, 0.50, -2.00)". snprintf cuts a longer
// text to the buffer instead of writing past it.
std::string PositionText(const glm::vec3& _at) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", _at.x, _at.y, _at.z);
    return text;
}

} // namespace

void WindowRoom::DumpOwnState(engine::StateDump& entry) const {
    const auto* selected = ActivedEquipmentContainers;
    // The key is written even with nothing selected, as null, so a reader of the dump finds it in
    // either case.
    entry["selected"] = selected && selected->SelfEquipment ? engine::StateDump(selected->SelfEquipment->Id)
                                                            : engine::StateDump(nullptr);
}

// The quoted names are what the scene data uses to fill the fields and to reach the methods.
// Renaming a member is harmless to the data as long as its quoted name stays.
void WindowRoom::DescribeFields(engine::Fields<WindowRoom>& f) {
    DescribeWindowFields(f);
    AddLabel(f, "NameRoomLabel", &WindowRoom::NameRoomLabel);
    AddLabel(f, "DescriptionLabel", &WindowRoom::DescriptionLabel);
    AddLabel(f, "MoneyLabel", &WindowRoom::MoneyLabel);
    AddLabel(f, "AudienceLabel", &WindowRoom::AudienceLabel);
    AddLabel(f, "LevelLabel", &WindowRoom::LevelLabel);
    AddLabel(f, "UpgradePriceOnButtonLabel", &WindowRoom::UpgradePriceOnButtonLabel);
    AddLabel(f, "NameEquipmentLabel", &WindowRoom::NameEquipmentLabel);
    AddLabel(f, "EquipmentDescriptionLabel", &WindowRoom::EquipmentDescriptionLabel);
    AddLabel(f, "EquipmentLevelLabel", &WindowRoom::EquipmentLevelLabel);
    AddLabel(f, "EquipmentPriceLabel", &WindowRoom::EquipmentPriceLabel);
    AddLabel(f, "EquipmentButtonLabel", &WindowRoom::EquipmentButtonLabel);
    AddLabel(f, "BuyAmountLabel", &WindowRoom::BuyAmountLabel);
    AddLabel(f, "UpgradeLevelsLabel", &WindowRoom::UpgradeLevelsLabel);
    AddLabel(f, "EquipmentLevelsLabel", &WindowRoom::EquipmentLevelsLabel);
    f.Add("PanelEquipment", &WindowRoom::PanelEquipment)
        .Add("TemplateEquipmentContainerUI", &WindowRoom::TemplateEquipmentContainerUI)
        .Add("EquipmentIcon", &WindowRoom::EquipmentIcon)
        .Add("CloseZone", &WindowRoom::CloseZone)
        .Add("UpgradeButton", &WindowRoom::UpgradeButton)
        .Add("EquipmentButton", &WindowRoom::EquipmentButton)
        .Method("EquipmentClick", &WindowRoom::EquipmentClick)
        .Method("ToggleBuyAmount", &WindowRoom::ToggleBuyAmount)
        .Method("Upgrade", &WindowRoom::Upgrade);
}

void WindowRoom::Start() {
    Window::Start();
    Instance.Claim(this, scene());
    if (CloseZone) CloseZone->SetActive(false);
    // The saved integer goes through BuyAmountFromSaved before use, and with nothing saved the
    // choice is One. This has to come before ShowBuyAmount, which writes the loaded choice on the
    // label.
    Amount = BuyAmountFromSaved(prefs().GetInt(kBuyAmountKey, static_cast<int>(BuyAmount::One)));
    ShowBuyAmount();
    // "Max" buys what the money buys: its price follows the balance while the window is up.
    moneyToken_ = GameController::OnRefreshMoneyReceived.Subscribe([this] {
        if (!IsShown() || AmountInUse() != BuyAmount::Max) return;
        RefreshTopPanelUI();
        RefreshUIEquipmentPanel();
    });
    Invoke(&WindowRoom::SortingAllEquipmentContainers, kSortDelaySeconds);
}

void WindowRoom::OnDestroy() {
    // The subscribed callback captures this window, so it must be removed before the window goes
    // away. An unset token means there is no subscription to remove.
    if (moneyToken_) GameController::OnRefreshMoneyReceived.Unsubscribe(moneyToken_);
}

void WindowRoom::OnApplicationPause(bool _paused) {
    if (_paused) prefs().SetInt(kBuyAmountKey, static_cast<int>(Amount));
}

void WindowRoom::OnApplicationQuit() { prefs().SetInt(kBuyAmountKey, static_cast<int>(Amount)); }

// Code that plans or shows an amount asks here instead of reading Amount: the saved choice
// survives the tutorial untouched, yet counts as One until the tutorial is complete.
BuyAmount WindowRoom::AmountInUse() const { return TutorRequests::IsComplete() ? Amount : BuyAmount::One; }

void WindowRoom::ToggleBuyAmount() {
    // The tutorial's steps count on single levels: the toggle waits for it, as the amount does.
    if (!TutorRequests::IsComplete()) return;
    // The new choice is stored and flushed before the labels change. Both panels then follow,
    // because the price and the level count of each depend on the amount.
    Amount = NextBuyAmount(Amount);
    prefs().SetInt(kBuyAmountKey, static_cast<int>(Amount));
    prefs().Flush();
    SoundRequests::Request(SoundType::UiClick);
    ShowBuyAmount();
    RefreshTopPanelUI();
    RefreshUIEquipmentPanel();
}

void WindowRoom::ShowBuyAmount() {
    // "×1" and "×10" read the same in every language; only "Max" is a word.
    const BuyAmount shown = AmountInUse();
    // The number is the enum's own integer value, so a fixed amount must have the count it stands
    // for as its value.
    BuyAmountLabel.Set(shown == BuyAmount::Max ? Translate(kBuyMaxTextKey) : "\u00D7" + std::to_string(static_cast<int>(shown)));
}

BulkPlan WindowRoom::RoomPlan() const {
    if (!SelfRoomController) return {};
    const Room& room = *SelfRoomController;
    const double money = GameController::Instance ? GameController::Instance->CurrentCountMoney : 0.0;
    // The callback's index counts from the next level to buy: for a room at level 4, index 0 asks
    // for UpgradeCostAt(4) and index 2 for UpgradeCostAt(6). Without a GameController the plan is
    // made with no money.
    return PlanBulk(AmountInUse(), room.UpgradesLeft(), money,
                    [&room](int _i) { return room.UpgradeCostAt(room.CurrentLevel + _i); });
}

BulkPlan WindowRoom::EquipmentPlan() const {
    if (!ActivedEquipmentContainers || !ActivedEquipmentContainers->SelfEquipment) return {};
    const Equipment& e = *ActivedEquipmentContainers->SelfEquipment;
    const double money = GameController::Instance ? GameController::Instance->CurrentCountMoney : 0.0;
    // A piece is bought on its own; the choice counts for its upgrades.
    const BuyAmount amount = e.Purchased ? AmountInUse() : BuyAmount::One;
    // An unowned piece has a single step, its purchase, priced at its current level. An owned one
    // counts on from there: at level 3, index 1 asks for PriceAt(4).
    return PlanBulk(amount, e.Purchased ? e.UpgradesLeft() : 1, money, [&e](int _i) { return e.PriceAt(e.CurrentLevel + _i); });
}

void WindowRoom::Retranslate() {
    ShowBuyAmount();
    // The amount label belongs to no room, so it is rewritten even before a room was set; the rest
    // needs one.
    if (!SelfRoomController) return;
    RefreshUI();
    RefreshUIEquipmentPanel();
}

void WindowRoom::Update() {
    // Debug: slide the window in with its last content; before any room was shown there is none.
    if (input().GetKeyDown(engine::KeyCode::Alpha1) && SelfRoomController) ShowWindow();
}

void WindowRoom::ShowWindow() {
    Window::ShowWindow();
    if (CloseZone) CloseZone->SetActive(true);
    if (SelfRoomController) AppEventRequests::Send("OpenWindow_" + TypeRoomName(SelfRoomController->TypeThisRoom));
}

void WindowRoom::CloseWindow() {
    // Until the tutorial is past that step a close is refused as a whole: shown_, the slide and
    // CloseZone all stay as they are, so the window is never left half closed.
    if (!TutorRequests::IsPast(kLastTutorStepWithWindowHeld)) return;
    Window::CloseWindow();
    if (CloseZone) CloseZone->SetActive(false);
}

void WindowRoom::RefreshUI() {
    if (!SelfRoomController) return;
    // Comes before the list is rebuilt, so the room's own figures are refreshed by the time an
    // entry is selected and the equipment panel is filled.
    RefreshTopPanelUI();
    LevelLabel.Set(std::to_string(SelfRoomController->CurrentLevel));
    NameRoomLabel.Set(Translate(SelfRoomController->GetKeyName()));
    Log(SelfRoomController->GetKeyDesc());
    DescriptionLabel.Set(Translate(SelfRoomController->GetKeyDesc()));
    RefreshEquipmentContainers();
}

void WindowRoom::RefreshTopPanelUI() {
    if (!SelfRoomController) return;
    Room& room = *SelfRoomController;
    // Refreshes the room's own income, so the revenue below includes it.
    room.UpdateValue();
    const bool top = room.AtMax();
    const BulkPlan plan = RoomPlan();
    ShowBuyAmount();
    // At the top level there is no next price, so the word for the maximum takes its place, the
    // level count is emptied and the button is disabled. Below it, a plan of 10 levels shows their
    // joint cost and "+10", while a plan of one level shows the cost alone.
    UpgradePriceOnButtonLabel.Set(top ? Translate(kMaxKey) : FormattingNum::Shown(plan.cost));
    UpgradeLevelsLabel.Set(top ? "" : LevelsText(plan));
    if (UpgradeButton) UpgradeButton->interactable = !top;
    MoneyLabel.Set(FormattingNum::Shown(room.GetCurrentMoneyRevenueRoom()));
    AudienceLabel.Set(FormattingNum::Shown(room.GetCurrenAudienceRevenueRoom()));
}

// Hides every entry, then shows those whose table row names the current room, and collects them in
// display order to select the first. An entry without equipment or without a row stays hidden.
void WindowRoom::RefreshEquipmentContainers() {
    TempAllEquipmentContainersInSelectedRoom.clear();
    for (EquipmentContainerUI* entry : AllEquipmentContainers) {
        engine::GameObject* object = entry->gameObject();
        object->SetActive(false);
        const Equipment* e = entry->SelfEquipment;
        if (!e) continue;
        if (SelfRoomController && e->SelfRoomEquipmentConfig &&
            e->SelfRoomEquipmentConfig->CurrentTypeRoom == SelfRoomController->TypeThisRoom) {
            object->SetActive(true);
            // An entry that was never selected would otherwise keep the template's tints.
            entry->RefreshUI();
            TempAllEquipmentContainersInSelectedRoom.push_back(entry);
        }
        // Done for hidden entries too, which leaves the order of the shown ones unharmed. With two
        // leading entries the one handled later ends up in front, since each move to index 0
        // pushes the earlier one down.
        if (Leads(*e)) object->SetSiblingIndex(0);
    }
    // The entries were collected in the order of AllEquipmentContainers, but the moves to index 0
    // changed only the sibling order. Sorting by sibling index makes front() the entry that stands
    // first in the list on screen.
    std::stable_sort(TempAllEquipmentContainersInSelectedRoom.begin(), TempAllEquipmentContainersInSelectedRoom.end(),
                     [](const EquipmentContainerUI* a, const EquipmentContainerUI* b) {
                         return a->gameObject()->SiblingIndex() < b->gameObject()->SiblingIndex();
                     });
    if (!TempAllEquipmentContainersInSelectedRoom.empty()) {
        SelectEquipmentContainer(TempAllEquipmentContainersInSelectedRoom.front());
        return;
    }
    // A room with nothing to list selects nothing: the panel must not keep acting on another room's equipment.
    if (ActivedEquipmentContainers) {
        ActivedEquipmentContainers->Selected = false;
        ActivedEquipmentContainers->RefreshUI();
        ActivedEquipmentContainers = nullptr;
    }
    ClearEquipmentPanel();
}

// Needed because RefreshUIEquipmentPanel returns at once without a selection and would leave the
// previous equipment's texts and icon standing.
void WindowRoom::ClearEquipmentPanel() {
    for (TextLabel* label : {&NameEquipmentLabel, &EquipmentDescriptionLabel, &EquipmentLevelLabel, &EquipmentPriceLabel,
                             &EquipmentButtonLabel})
        label->Set("");
    if (EquipmentIcon) EquipmentIcon->sprite.clear();
}

void WindowRoom::CreateEquipmentContainer(Equipment& _Equipment) {
    engine::GameObject* object = scene().Instantiate(TemplateEquipmentContainerUI, glm::vec3(0.f));
    // A template that does not exist and one without the component both end in a null entry. The
    // equipment then goes without an entry, and an object that was created is switched off so that
    // it does not show up as a stray.
    EquipmentContainerUI* entry = object ? object->GetComponent<EquipmentContainerUI>() : nullptr;
    if (!entry) {
        Log(gameObject()->Path() + ": the template \"" + TemplateEquipmentContainerUI + "\" " +
            (object ? "has no EquipmentContainerUI" : "does not exist") + "; " + _Equipment.gameObject()->Name() +
            " gets no entry");
        if (object) object->SetActive(false);
        return;
    }
    // Named after its equipment, so a script or a tester can reach it by path ("List/treadmill"); a second
    // piece of the same kind is "treadmill_2".
    std::size_t same = 1;
    // The new entry is not in the list yet, so it does not count itself: with two "treadmill"
    // entries present, same reaches 3 and the name becomes "treadmill_3". Equipment with an empty
    // Id leaves the object's name as it was.
    for (const EquipmentContainerUI* other : AllEquipmentContainers)
        if (other->SelfEquipment && other->SelfEquipment->Id == _Equipment.Id) ++same;
    if (!_Equipment.Id.empty()) object->SetName(same == 1 ? _Equipment.Id : _Equipment.Id + "_" + std::to_string(same));
    AllEquipmentContainers.push_back(entry);
    if (entry->Icon) {
        entry->Icon->sprite = _Equipment.Icon;
        entry->Icon->SetNativeSize();
    }
    // Entry and equipment point at each other, so either side can reach its partner; both links
    // are set together.
    entry->SelfEquipment = &_Equipment;
    _Equipment.SelfEquipmentContainerUI = entry;
    object->SetParent(PanelEquipment, false);
    object->transform.localScale = glm::vec3(1.f);
}

void WindowRoom::SortingAllEquipmentContainers() {
    // The sort is stable, so entries with equal keys keep the order in which they were created.
    std::stable_sort(AllEquipmentContainers.begin(), AllEquipmentContainers.end(),
                     [](const EquipmentContainerUI* a, const EquipmentContainerUI* b) { return SortKey(a) < SortKey(b); });
    // Sending each entry to the end in sorted order leaves the siblings in that same order: after
    // keys 1, 3 and 7 have moved in turn, 1 stands before 3 and 3 before 7.
    for (EquipmentContainerUI* entry : AllEquipmentContainers) entry->gameObject()->SetAsLastSibling();
}

void WindowRoom::SelectEquipmentContainer(EquipmentContainerUI* _EquipmentContainerUI) {
    if (!_EquipmentContainerUI) return;
    // The old entry is deselected before the new one is marked. When both are the same entry this
    // order matters: it is cleared and then set again, and so ends up selected.
    if (ActivedEquipmentContainers) {
        ActivedEquipmentContainers->Selected = false;
        ActivedEquipmentContainers->RefreshUI();
        // The camera follows the entry being chosen, not the one being left; the very first selection
        // of a window (its opening) moves nothing.
        auto* camera = scene().FindComponent<engine::TouchCamera>();
        if (camera && _EquipmentContainerUI->SelfEquipment)
            camera->GlideTo(_EquipmentContainerUI->SelfEquipment->gameObject()->Position());
        SoundRequests::Request(SoundType::UiClick);
    }
    _EquipmentContainerUI->Selected = true;
    _EquipmentContainerUI->RefreshUI();
    // Must be set before the panel is refreshed, because the panel reads its equipment from this
    // pointer.
    ActivedEquipmentContainers = _EquipmentContainerUI;
    RefreshUIEquipmentPanel();
}

void WindowRoom::RefreshUIEquipmentPanel() {
    if (!ActivedEquipmentContainers || !ActivedEquipmentContainers->SelfEquipment) return;
    const Equipment& e = *ActivedEquipmentContainers->SelfEquipment;
    const bool top = e.AtMax();
    // A piece at its top level reads as the maximum whether or not it is owned; otherwise owned
    // equipment offers an upgrade and the rest a purchase.
    EquipmentButtonLabel.Set(Translate(top ? kMaxKey : e.Purchased ? "Upgrade" : "Buy"));
    EquipmentLevelLabel.Set(std::to_string(e.CurrentLevel));
    const BulkPlan plan = EquipmentPlan();
    EquipmentPriceLabel.Set(top ? "" : FormattingNum::Shown(plan.cost));
    EquipmentLevelsLabel.Set(top ? "" : LevelsText(plan));
    if (EquipmentButton) EquipmentButton->interactable = !top;
    if (EquipmentIcon) {
        EquipmentIcon->sprite = e.Icon;
        EquipmentIcon->SetNativeSize();
    }
    // The text keys are built from the Id: "treadmill" looks up "treadmill_desc" and
    // "treadmill_name".
    EquipmentDescriptionLabel.Set(Translate(e.Id + "_desc"));
    NameEquipmentLabel.Set(Translate(e.Id + "_name"));
}

// One button serves both cases: an owned piece gets the planned levels, an unowned one is bought
// if the money covers its price. A press that cannot be paid changes no balance but still
// refreshes the display.
void WindowRoom::EquipmentClick() {
    if (!ActivedEquipmentContainers || !ActivedEquipmentContainers->SelfEquipment || !GameController::Instance) return;
    EquipmentContainerUI& entry = *ActivedEquipmentContainers;
    Equipment& e = *entry.SelfEquipment;
    GameController& wallet = *GameController::Instance;
    // Read once before the purchase, so the sum taken is the same one that was compared with the
    // balance, whatever BuyMe changes.
    const double price = e.Price();
    if (e.AtMax()) {
        // At its best there is nothing to buy: the button says "Max" and takes nothing.
    } else if (e.Purchased) {
        const BulkPlan plan = EquipmentPlan();
        if (plan.affordable) BuyEquipmentLevels(e, plan.levels);
    } else if (price <= wallet.CurrentCountMoney) {
        Log(PositionText(e.gameObject()->Position()));
        e.BuyMe();
        e.gameObject()->SetActive(true);
        wallet.SubtractMoney(price);
        e.InitMe();
        AddRevenueOf(e);
        AppEventRequests::Send("BuyEquipment_" + e.Id);
    }
    entry.RefreshUI();
    RefreshUIEquipmentPanel();
    // The top panel follows because the purchase may have added to the room's revenue shown there.
    RefreshTopPanelUI();
}

// The revenue goes to the room the window shows, so the equipment passed in should be one of that
// room's. Without a room nothing is added.
void WindowRoom::AddRevenueOf(const Equipment& _equipment) {
    if (!SelfRoomController) return;
    SelfRoomController->AddAudienceRevenueEquipment(_equipment.GetAudienceRevenue());
    SelfRoomController->AddMoneyRevenueEquipment(_equipment.GetMoneyRevenue());
}

// Needs a live GameController, which EquipmentClick has checked before calling.
void WindowRoom::BuyEquipmentLevels(Equipment& _equipment, int _levels) {
    GameController& wallet = *GameController::Instance;
    // Level by level at each level's price, so that the revenue grows as it would by single presses.
    for (int i = 0; i < _levels && !_equipment.AtMax(); ++i) {
        const double price = _equipment.Price();
        // Checked again for each level, so the balance cannot go below zero here: with 200 in hand
        // and prices of 100 and 110, the first level is bought and the loop stops with 100 left.
        if (price > wallet.CurrentCountMoney) break;
        wallet.SubtractMoney(price);
        // Raised before the revenue is added, so AddRevenueOf reads the equipment at its new
        // level.
        _equipment.CurrentLevel += 1;
        AddRevenueOf(_equipment);
        AppEventRequests::Send("UpgradeEquipment_" + _equipment.Id);
    }
    // Called once for the whole press, however many levels it bought.
    _equipment.ShowUpgrade();
}

void WindowRoom::Upgrade() {
    if (!TutorRequests::IsComplete() || !SelfRoomController || !GameController::Instance) return;
    Room& room = *SelfRoomController;
    const BulkPlan plan = RoomPlan();
    if (!plan.affordable) return;
    GameController& wallet = *GameController::Instance;
    for (int i = 0; i < plan.levels && !room.AtMax(); ++i) {
        // Read afresh on each pass, because UpgradeRoom moves the room on and the next level has
        // its own cost. The loop ends early at the top level or when the money no longer covers
        // the cost.
        const double cost = room.GetUpgradeCost();
        if (cost > wallet.CurrentCountMoney) break;
        wallet.SubtractMoney(cost);
        room.UpgradeRoom();
    }
    // The full refresh also rebuilds the list, so the selection returns to its first entry.
    RefreshUI();
}

void WindowRoom::CheckFields(const WindowRoom& self, engine::FieldCheck& check) {
    const auto* tables = check.Data<CheckedTables>();
    if (!tables) return;
    for (const char* key : {"Buy", "Upgrade"}) tables->NeedsTranslation(check, "", key);
    // The word for the maximum is asked for only when the scene has the amount label to show it
    // on; the button texts above are asked for regardless.
    if (self.BuyAmountLabel) tables->NeedsTranslation(check, "BuyAmountLabel", kBuyMaxTextKey);
}

} // namespace game
