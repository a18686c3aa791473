#pragma once
// A multicast event of parameterless callbacks. Raising copies nothing: the subscriber list is
// replaced as a whole on every change, so a callback may subscribe or unsubscribe while it runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Event {
public:
    using Token = std::uint64_t;

    Token Subscribe(std::function<void()> callback) {
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->emplace_back(++lastToken_, std::move(callback));
        list_ = std::move(next);
        return lastToken_;
    }
    void Unsubscribe(Token token) {
        if (!list_) return;
        auto next = std::make_shared<List>();
        for (const auto& entry : *list_)
            if (entry.first != token) next->push_back(entry);
        list_ = std::move(next);
    }
    void Raise() const {
        const auto snapshot = list_;  // keeps this list alive while callbacks change the event
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.second();
    }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

private:
    using List = std::vector<std::pair<Token, std::function<void()>>>;
    std::shared_ptr<const List> list_;
    Token lastToken_ = 0;
};

} // namespace engine
