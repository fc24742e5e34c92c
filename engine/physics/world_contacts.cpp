#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/detail/world_impl.h"

namespace engine {

namespace {

using physics_detail::ColliderRecord;

// The components of the collider's object, then those of its body's object when that is
// another object, each while it is alive and active. A hook may free the objects outright
// (an immediate scene unload): the collider's record notices, and delivery stops.
template <class F>
void SendToSide(Collider2D& self, const ColliderRecord& rec, F&& call) {
    GameObject* own = &self.gameObject();
    GameObject* body = &self.bodyObject();
    for (GameObject* o : {own, body == own ? nullptr : body}) {
        if (!o)
            continue;
        for (size_t i = 0; rec.component && i < o->componentCount(); ++i) {
            Component& c = o->componentAt(i);
            if (c.alive() && c.isActiveAndEnabled())
                call(c);
        }
    }
}

void DeliverSide(const ContactEvent& e, Collider2D& self, const ColliderRecord& rec,
                 Collider2D& other, bool selfIsA) {
    if (!self.alive())
        return;
    if (e.trigger) {
        SendToSide(self, rec, [&](Component& c) {
            e.begin ? c.OnTriggerEnter2D(other) : c.OnTriggerExit2D(other);
        });
        return;
    }
    Collision2D col;
    col.collider = &self;
    col.otherCollider = &other;
    col.rigidbody = self.attachedRigidbody();
    col.otherRigidbody = other.attachedRigidbody();
    col.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    col.contactCount = e.pointCount;
    // Box2D's normal points from A to B; each side sees it pointing towards itself.
    const Vec2 n = selfIsA ? -e.normal : e.normal;
    for (int i = 0; i < e.pointCount; ++i)
        col.contacts[static_cast<size_t>(i)] = {e.points[i], n, e.separations[i]};
    SendToSide(self, rec, [&](Component& c) {
        e.begin ? c.OnCollisionEnter2D(col) : c.OnCollisionExit2D(col);
    });
}

}  // namespace

void PhysicsWorld::Impl::Deliver() {
    if (delivering)
        return;
    delivering = true;
    // A hook that throws leaves the rest of its batch undelivered, not the world stuck.
    struct Done {
        Impl& w;
        ~Done() {
            w.delivering = false;
            w.batch.clear();
        }
    } done{*this};
    std::vector<ContactEvent>& queue = recorder.events();
    while (!queue.empty()) {
        batch.swap(queue);
        for (const ContactEvent& e : batch) {
            Collider2D* a = e.a->component;
            Collider2D* b = e.b->component;
            if (!a || !b)
                continue;
            DeliverSide(e, *a, *e.a, *b, true);
            if (e.a->component && e.b->component)
                DeliverSide(e, *b, *e.b, *a, false);
        }
        batch.clear();
    }
    delivering = false;
    CollectGarbage();
}

}  // namespace engine
