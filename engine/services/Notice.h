#pragma once
// A multicast notification with arguments, raised on the main thread. Like engine::Event, the list is
// replaced as a whole on every change, so a handler may subscribe or unsubscribe while it runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Notice {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(Args...)>;

    Token Subscribe(Handler handler) {
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->emplace_back(++lastToken_, std::move(handler));
        list_ = std::move(next);
        return lastToken_;
    }
    void Unsubscribe(Token token) {
        if (!list_ || token == 0) return;
        auto next = std::make_shared<List>();
        for (const auto& entry : *list_)
            if (entry.first != token) next->push_back(entry);
        list_ = std::move(next);
    }
    void Raise(const Args&... args) const {
        const auto snapshot = list_;
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.second(args...);
    }
    std::size_t Count() const { return list_ ? list_->size() : 0; }

private:
    using List = std::vector<std::pair<Token, Handler>>;
    std::shared_ptr<const List> list_;
    Token lastToken_ = 0;
};

} // namespace engine
