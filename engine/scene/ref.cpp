#include "engine/scene/ref.h"

#include <memory>
#include <stdexcept>

namespace engine {
namespace detail {

Life Life::Begin(Referent& target) {
    static std::uint64_t lastId = 0;
    Life life;
    life.record = std::make_unique<Record>(Record{&target, ++lastId, 1}).release();
    return life;
}

void Life::Release() {
    if (--record->shares == 0) std::default_delete<Record>()(record);
}

void ThrowDeadRef() { throw std::logic_error("an empty reference was followed"); }

}  // namespace detail

Referent::~Referent() { life.End(); }

}  // namespace engine
