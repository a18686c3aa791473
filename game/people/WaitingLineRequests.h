#pragma once
// What a person asks of the waiting line. The waiting line fills it in; with none, a guest is not queued.
namespace game {

class Human;

class WaitingLineRequests {
public:
    virtual ~WaitingLineRequests() = default;
    // A place in the line, or loafing when the line is full.
    virtual void AddGuest(Human* _human) = 0;

    static inline WaitingLineRequests* Current = nullptr;
};

} // namespace game
