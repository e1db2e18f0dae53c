// [SECTION] Bullet hooks: pair filters, contact identification, material combine
// [SECTION] touching pairs and callbacks
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

namespace tf::detail {

namespace {
// Solid pairs count as touching a little before they overlap, so resting contacts do not
// flicker between Stay and Exit.
constexpr float kContactSlop = 0.01f;

// Finds the part that stands for a whole Bullet object. A body record answers with its `direct`
// part; when that is null the caller cannot judge the object as one part and leaves it to the
// per-child filter.
ColliderPart* SinglePart(const btCollisionObject* o) {
  auto* po = static_cast<PhysObject*>(o->getUserPointer());
  if (!po) return nullptr;
  if (po->kind == PhysObject::Kind::Part) return static_cast<ColliderPart*>(po);
  return static_cast<BodyRecord*>(po)->direct;
}

// Bullet wraps nested shapes in a chain, with the innermost one first. The walk goes outwards
// until a shape is known to belong to a part, and falls back to the collision object when none is.
ColliderPart* PartOfWrapper(const btCollisionObjectWrapper* w) {
  for (const btCollisionObjectWrapper* x = w; x; x = x->m_parent)
    if (ColliderPart* p = PhysicsImpl::PartOfShape(x->getCollisionShape())) return p;
  return w ? SinglePart(w->getCollisionObject()) : nullptr;
}

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
  ColliderPart* a = PartOfWrapper(w0);
  ColliderPart* b = PartOfWrapper(w1);
  // These fields normally hold Bullet's own child or triangle indices. Here they carry the part
  // ids, which ClearFilteredContacts and CollectAndDispatch later turn back into parts; -1 marks
  // an unknown side.
  cp.m_index0 = a ? a->id : -1;
  cp.m_index1 = b ? b->id : -1;
  if (a && b) {
    // Replaces the values Bullet combined by itself. Friction 0.6 with Average against 0.2 with
    // Minimum uses Minimum, the stronger mode, and gives 0.2.
    cp.m_combinedFriction = PhysicMaterial::Combine(a->friction, b->friction, a->frictionCombine, b->frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(a->bounciness, b->bounciness, a->bounceCombine, b->bounceCombine);
  }
  return true;
}

bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  ColliderPart* a = PhysicsImpl::PartOfShape(s0);
  ColliderPart* b = PhysicsImpl::PartOfShape(s1);
  // A shape without a part cannot be judged, so its pair is allowed, as is every pair while
  // filtering is off.
  if (!a || !b || !a->impl->filtering) return true;
  return a->impl->Interacts(a, b);
}

class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(PhysicsImpl* impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const PhysObject*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<const PhysObject*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b) return true;
    return impl_->BroadphaseAllows(a, b);
  }

 private:
  PhysicsImpl* impl_;
};

// A pair that was near before keeps its algorithm and cached contact points. Skipping the narrow
// phase alone would leave those points for the solver to push on, so they are emptied here.
void ClearPairManifolds(btBroadphasePair& pair) {
  if (!pair.m_algorithm) return;
  btManifoldArray manifolds;
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i)
    if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
}
}  // namespace

// [SECTION] Bullet hooks: pair filters, contact identification, material combine

void InstallBulletHooks() {
  // The hooks are Bullet globals shared by every physics world in the process, so one installation
  // is enough; the callbacks find their world through the parts.
  static bool installed = false;
  if (installed) return;
  installed = true;
  gContactAddedCallback = &ContactAdded;
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

std::unique_ptr<btOverlapFilterCallback> MakeOverlapFilter(PhysicsImpl* impl) {
  return std::make_unique<OverlapFilter>(impl);
}

// Runs for each overlapping pair before the narrow phase. The cast requires that this callback be
// set on a Dispatcher of this module and on no other kind.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  if (!static_cast<Dispatcher&>(d).impl_->filtering) {
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    return;
  }
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  ColliderPart* a = SinglePart(o0);
  ColliderPart* b = SinglePart(o1);
  // Compounds are filtered per child (ChildPairAllowed).
  if (a && b && !a->impl->Interacts(a, b)) {
    ClearPairManifolds(pair);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

// Coarse test for whether a pair is worth keeping at all, by body and motion alone; layers and
// ignored pairs are left to Interacts. A kinematic body against a solid static part is refused,
// but against a static trigger it is kept.
bool PhysicsImpl::BroadphaseAllows(const PhysObject* a, const PhysObject* b) const {
  auto describe = [](const PhysObject* o, const BodyRecord*& body, bool& trigger, bool& dynamicSolid) {
    if (o->kind == PhysObject::Kind::Body) {
      body = static_cast<const BodyRecord*>(o);
      trigger = false;
      dynamicSolid = !body->kinematic;
    } else {
      auto* p = static_cast<const ColliderPart*>(o);
      body = p->body;
      trigger = p->trigger;
      dynamicSolid = false;  // parts with objects of their own are static or triggers
    }
  };
  const BodyRecord *ba = nullptr, *bb = nullptr;
  bool ta = false, tb = false, da = false, db = false;
  describe(a, ba, ta, da);
  describe(b, bb, tb, db);
  if (!ba && !bb) return false;
  // Reached only when at least one side has a body, so equality means a body meeting a part of its
  // own.
  if (ba == bb) return false;
  if (!ta && !tb && !da && !db) return false;
  return true;
}

// The exact rule for two parts, shared by the near callback, the child filter and the contact
// collection. The parts must not share a body, at least one needs a body, and two solids need a
// dynamic one among them. Layers and ignored pairs come after that.
bool PhysicsImpl::Interacts(const ColliderPart* a, const ColliderPart* b) const {
  if (a->body && a->body == b->body) return false;
  if (!a->body && !b->body) return false;
  if (!a->trigger && !b->trigger) {
    bool da = a->body && !a->body->kinematic, db = b->body && !b->body->kinematic;
    if (!da && !db) return false;
  }
  // Only a's row is read, so the matrix has to be symmetric for the answer not to depend on
  // argument order. Layers 0 and 2 test bit 2 of row 0. The & 31 keeps index and shift in range.
  if (!((layerMasks[static_cast<size_t>(a->layer & 31)] >> (b->layer & 31)) & 1u)) return false;
  if (!ignored.empty() && a->collider && b->collider && ignored.count(IgnoreKey(*a->collider, *b->collider))) return false;
  return true;
}

void PhysicsImpl::ClearFilteredContacts() {
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    // Counts down because Bullet fills a removed slot with the last point. Going upwards would
    // skip the point that was moved in.
    for (int j = m->getNumContacts() - 1; j >= 0; --j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderPart* a = PartById(pt.m_index0);
      ColliderPart* b = PartById(pt.m_index1);
      if (a && b && !Interacts(a, b)) m->removeContactPoint(j);
    }
  }
}

// [SECTION] touching pairs and callbacks

namespace {
enum class Kind { Enter, Stay, Exit };

// Whether a part may still take part in callbacks. It is asked again after user code has run,
// since a callback can disable or destroy either collider.
bool Alive(const ColliderPart* p) { return p->registered && p->collider && p->collider->isActiveAndEnabled(); }

Vector3 PartVelocity(const ColliderPart* p) { return p->body ? FromBt(p->body->stepVelocity) : Vector3(0); }

// Tells x's object (and the object of x's body) about y. `st` may be a slot in the pair list,
// which callbacks can reshuffle: everything needed from it is read before the first call.
void Deliver(PhysicsImpl& impl, ColliderPart* x, ColliderPart* y, Kind kind, const PairState& st) {
  const bool trigger = st.trigger;
  GameObject* objects[2] = {&x->collider->gameObject(), nullptr};
  // The body's object is told too, but only when it differs from the collider's own; otherwise its
  // components would hear of the same contact twice.
  if (x->body && x->body->object != objects[0]) objects[1] = x->body->object;
  Collider* other = y->collider;
  // Counts nested deliveries, as a callback can cause another one. The destructor restores the
  // count on every early return and on an exception.
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(impl.deliveryDepth);
  Collision* col = nullptr;
  if (!trigger) {
    // Each nesting level has its own Collision, so an inner delivery cannot overwrite the one an
    // outer callback is still reading. The pool holds pointers, so growing it leaves the outer
    // object in place.
    size_t slot = static_cast<size_t>(impl.deliveryDepth - 1);
    while (impl.collisionPool.size() <= slot) impl.collisionPool.push_back(std::make_unique<Collision>());
    col = impl.collisionPool[slot].get();
    bool xIsA = st.a == x;
    col->collider = other;
    col->gameObject = &other->gameObject();
    col->rigidbody = y->body ? y->body->rb : nullptr;
    // Other minus receiver. If a falls at -5 on y onto a static b, a reads 0 - (-5) = +5 and b
    // reads -5.
    col->relativeVelocity = xIsA ? st.velocityB - st.velocityA : st.velocityA - st.velocityB;
    col->contacts.clear();
    col->impulse = Vector3(0);
    if (kind != Kind::Exit) {
      col->contacts.assign(st.contacts.begin(), st.contacts.end());
      // Stored contacts are seen from st.a. For the other receiver the colliders swap and the
      // normal flips, which also turns the summed impulse round.
      if (!xIsA)
        for (ContactPoint& c : col->contacts) {
          std::swap(c.thisCollider, c.otherCollider);
          c.normal = -c.normal;
        }
      for (const ContactPoint& c : col->contacts) col->impulse += c.normal * c.impulse;
    }
  }
  if (!Alive(x) || (kind != Kind::Exit && !Alive(y))) return;
  for (GameObject* obj : objects) {
    if (!obj) continue;
    // Index 0 is the object's Transform.
    for (size_t k = 1; k < obj->components().size(); ++k) {
      // The loop indexes and reads the size afresh each time because a callback may add components
      // and move the array's storage.
      Component* c = obj->components()[k].get();
      if (!c->isActiveAndEnabled()) continue;
      // A std::exception from one component is logged and the remaining components still get their
      // call.
      try {
        if (trigger) {
          if (kind == Kind::Enter) c->OnTriggerEnter(*other);
          else if (kind == Kind::Stay) c->OnTriggerStay(*other);
          else c->OnTriggerExit(*other);
        } else {
          if (kind == Kind::Enter) c->OnCollisionEnter(*col);
          else if (kind == Kind::Stay) c->OnCollisionStay(*col);
          else c->OnCollisionExit(*col);
        }
      } catch (const std::exception& e) {
        const char* what = trigger ? (kind == Kind::Enter ? "OnTriggerEnter" : kind == Kind::Stay ? "OnTriggerStay" : "OnTriggerExit")
                                   : (kind == Kind::Enter ? "OnCollisionEnter" : kind == Kind::Stay ? "OnCollisionStay" : "OnCollisionExit");
        LogException(std::string(what) + " of " + c->TypeName() + " on " + c->transform().Path() + ": " + e.what());
      }
      // The call may have ended the contact, so delivery stops once the receiver is gone. For Exit
      // the other side may be gone already and does not matter.
      if (!Alive(x) || (kind != Kind::Exit && !Alive(y))) return;
    }
  }
}
}  // namespace

// Constant-time removal: the last pair moves into the hole and its index entry is corrected.
// Positions and references into `pairs` are therefore stale afterwards, and callers hold on to
// keys instead.
void PhysicsImpl::ErasePair(uint64_t key) {
  auto it = pairIndex.find(key);
  if (it == pairIndex.end()) return;
  size_t i = it->second;
  pairIndex.erase(it);
  if (i != pairs.size() - 1) {
    pairs[i] = std::move(pairs.back());
    pairIndex[PairKey(pairs[i].a, pairs[i].b)] = i;
  }
  pairs.pop_back();
}

void PhysicsImpl::DropPairsOf(ColliderPart* part) {
  // Keys are gathered first because ErasePair reorders the list this loop walks.
  std::vector<uint64_t> keys;
  for (const PairState& st : pairs)
    if (st.a == part || st.b == part) keys.push_back(PairKey(st.a, st.b));
  for (uint64_t k : keys) ErasePair(k);
}

// Ends all pairs of a part that is leaving and tells only the other sides. The part's collider
// must still be set, since Deliver passes it to the receivers. Pairs are copied and dropped before
// the first callback, so user code can change the list and no pair ends twice.
void PhysicsImpl::SendExitsFor(ColliderPart* part) {
  std::vector<PairState> ending;
  for (const PairState& st : pairs)
    if (st.a == part || st.b == part) ending.push_back(st);
  if (ending.empty()) return;
  DropPairsOf(part);
  ++dispatchDepth;
  for (const PairState& st : ending) {
    ColliderPart* other = st.a == part ? st.b : st.a;
    // A side that never got Enter gets no Exit either.
    bool entered = st.a == part ? st.enteredB : st.enteredA;
    if (entered && Alive(other)) Deliver(*this, other, part, Kind::Exit, st);
  }
  --dispatchDepth;
}

// Turns the step's Bullet manifolds into one PairState per touching pair in `next`, then compares
// that with the previous list in `pairs`. Pairs found only in the old list exit, those found only
// in the new one enter and those in both stay. The new list is put in place before any callback
// runs, and callbacks go out as exits, enters, then stays.
void PhysicsImpl::CollectAndDispatch() {
  // Slots of `next` are reused from two steps ago so that steady contact does not allocate.
  std::vector<PairState>& next = nextPairs;
  std::unordered_map<uint64_t, size_t>& nextIndex = nextPairIndex;
  nextIndex.clear();
  size_t used = 0;
  // Growing the vector can move its elements, so a reference from here is good only until the next
  // call. The index map keeps positions for that reason.
  auto newSlot = [&]() -> PairState& {
    if (used == next.size()) next.emplace_back();
    PairState& st = next[used++];
    st.enteredA = st.enteredB = false;
    st.contacts.clear();
    return st;
  };

  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    // Points of one manifold nearly always name the same two parts: look them up once per change.
    int last0 = -2, last1 = -2;
    ColliderPart *p0 = nullptr, *p1 = nullptr;
    bool usable = false, trigger = false;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.m_index0 != last0 || pt.m_index1 != last1) {
        last0 = pt.m_index0;
        last1 = pt.m_index1;
        p0 = PartById(last0);
        p1 = PartById(last1);
        // Cached points can outlive a change in the scene. A point counts only if both ids still
        // name live parts that belong to the very Bullet objects of this manifold.
        usable = p0 && p1 && p0 != p1 && p0->alive && p1->alive && p0->BulletObject() == m->getBody0() &&
                 p1->BulletObject() == m->getBody1() && (!filtering || Interacts(p0, p1));
        trigger = usable && (p0->trigger || p1->trigger);
      }
      if (!usable) continue;
      // A solid pair 0.005 apart counts as touching, while one 0.02 apart counts only if the
      // solver pushed on it. A trigger pair must really meet, so 0.005 is not enough there.
      float dist = pt.getDistance();
      // A fast body can be stopped a step before the surfaces meet (the solver closes the gap
      // it sees): a point the solver pushed on counts as touching, so Enter carries that step's
      // impact, not the leftover of the next one.
      if (trigger ? dist > 0 : dist > kContactSlop && pt.getAppliedImpulse() <= 0) continue;
      uint64_t key = PairKey(p0, p1);
      auto it = nextIndex.find(key);
      if (it == nextIndex.end()) {
        PairState& st = newSlot();
        // The lower id is always a, whichever way round Bullet reports the bodies. This keeps
        // enteredA and enteredB tied to the same side from step to step.
        st.a = p0->id < p1->id ? p0 : p1;
        st.b = st.a == p0 ? p1 : p0;
        st.trigger = trigger;
        st.velocityA = PartVelocity(st.a);
        st.velocityB = PartVelocity(st.b);
        it = nextIndex.emplace(key, used - 1).first;
      }
      if (!trigger) {
        PairState& st = next[it->second];
        ContactPoint c;
        c.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        // Bullet's normal lies on body 1 and points at body 0.
        Vector3 n0 = FromBt(pt.m_normalWorldOnB);
        c.normal = st.a == p0 ? n0 : -n0;
        c.thisCollider = st.a->collider;
        c.otherCollider = st.b->collider;
        c.separation = dist;
        // Read after the step: what the solver pushed along the normal at this point.
        c.impulse = pt.getAppliedImpulse();
        st.contacts.push_back(c);
      }
    }
  }

  std::vector<PairState>& exits = exitScratch;
  exits.clear();
  std::vector<char>& continuing = continuingScratch;
  // One mark per slot of `next`: 0 is new, 1 continues from the last step and 2 is carried over
  // without a callback. Slots added in the loop below push their own mark, so the sizes stay
  // equal.
  continuing.assign(used, 0);
  for (PairState& old : pairs) {
    uint64_t key = PairKey(old.a, old.b);
    auto it = nextIndex.find(key);
    if (it == nextIndex.end()) {
      // A side marked destroyed keeps its pairs untold until it leaves (then Exit goes out).
      if (!old.a->alive || !old.b->alive) {
        PairState& st = newSlot();
        st = old;
        nextIndex.emplace(key, used - 1);
        continuing.push_back(2);
        continue;
      }
      exits.push_back(old);
      continue;
    }
    PairState& cur = next[it->second];
    // The pair changed between solid and trigger. The old kind ends with its Exit, and the mark
    // stays 0 so the new kind starts with an Enter.
    if (cur.trigger != old.trigger) {
      exits.push_back(old);
      continue;
    }
    cur.enteredA = old.enteredA;
    cur.enteredB = old.enteredB;
    continuing[it->second] = 1;
  }
  next.resize(used);
  std::vector<uint64_t>& enters = enterScratch;
  std::vector<uint64_t>& stays = stayScratch;
  enters.clear();
  stays.clear();
  for (size_t i = 0; i < used; ++i) {
    if (continuing[i] == 2) continue;
    (continuing[i] ? stays : enters).push_back(PairKey(next[i].a, next[i].b));
  }
  // The old list goes back to nextPairs, where its slots and contact buffers serve the next step.
  // From here on `next` names that old list.
  pairs.swap(next);
  pairIndex.swap(nextIndex);

  ++dispatchDepth;
  // These are copies, so callbacks that erase or move pairs cannot disturb the loop.
  for (const PairState& st : exits) {
    if (st.enteredA && Alive(st.a)) Deliver(*this, st.a, st.b, Kind::Exit, st);
    if (st.enteredB && Alive(st.b)) Deliver(*this, st.b, st.a, Kind::Exit, st);
  }
  auto run = [&](const std::vector<uint64_t>& keys, Kind kind) {
    for (uint64_t key : keys) {
      // Looked up by key each time, and again between the two deliveries, because a callback can
      // erase this pair or move it to another slot.
      PairState* st = FindPair(key);
      if (!st || !Alive(st->a) || !Alive(st->b)) continue;
      // Set before the call so that an Exit follows correctly. If a's Enter disables b,
      // SendExitsFor finds enteredA true and tells a; b, not yet told, hears nothing.
      if (kind == Kind::Enter) st->enteredA = true;
      if (st->enteredA) Deliver(*this, st->a, st->b, kind, *st);
      st = FindPair(key);
      if (!st || !Alive(st->a) || !Alive(st->b)) continue;
      if (kind == Kind::Enter) st->enteredB = true;
      if (st->enteredB) Deliver(*this, st->b, st->a, kind, *st);
    }
  };
  run(enters, Kind::Enter);
  run(stays, Kind::Stay);
  --dispatchDepth;
  FrameEnd();
}

}  // namespace tf::detail
