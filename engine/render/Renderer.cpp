/*
 * Keeps the list of enabled renderers, gives each renderer private material copies on demand, and
 * builds draw items from its materials. OnEnable and OnDisable add and remove entries by a stored
 * index; All and ForEach read that list, which spans every world. Instance swaps a copy into
 * sharedMaterials, so later draws use it without further work.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

#include <algorithm>

namespace tf {

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> r;
  return r;
}
}  // namespace

// registryIndex_ and instances_ start fresh: the copy is unlisted until enabled, and its first
// material() call copies again even if the source held an instance.
Renderer::Renderer(const Renderer& o)
    : Component(o), sharedMaterials(o.sharedMaterials), sortingOrder(o.sortingOrder) {}

Renderer::~Renderer() { Renderer::OnDisable(); }

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials[0] = std::move(m);
}

std::shared_ptr<Material> Renderer::Instance(size_t index) {
  if (index >= sharedMaterials.size() || !sharedMaterials[index]) return nullptr;
  auto& current = sharedMaterials[index];
  auto& own = *instances_;
  // Compared by address, so a different material assigned later is copied anew.
  if (std::find(own.begin(), own.end(), current.get()) != own.end()) return current;
  auto copy = std::make_shared<Material>(*current);
  copy->name = current->name + " (Instance)";
  current = copy;
  own.push_back(copy.get());
  return copy;
}

std::shared_ptr<Material> Renderer::material() { return Instance(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < sharedMaterials.size(); ++i) Instance(i);
  return sharedMaterials;
}

void Renderer::OnEnable() {
  if (registryIndex_ >= 0) return;
  registryIndex_ = static_cast<int>(Registry().size());
  Registry().push_back(this);
}

void Renderer::OnDisable() {
  if (registryIndex_ < 0) return;
  auto& r = Registry();
  // Swap-remove keeps enabling and disabling O(1); draw order comes from sorting, not from here.
  Renderer* last = r.back();
  r[registryIndex_] = last;
  last->registryIndex_ = registryIndex_;
  r.pop_back();
  // Last, because when this renderer is itself the final entry the lines above write its old index
  // back.
  registryIndex_ = -1;
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::ForEach(World& world, const std::function<void(Renderer&)>& fn) {
  for (Renderer* r : Registry())
    if (&r->gameObject().world() == &world) fn(*r);
}

void Renderer::AddMaterialDraws(const Mesh* mesh, const Matrix4& model, std::vector<DrawItem>& out,
                                bool twoSided) const {
  if (!mesh) return;
  // Scaling by (-1, 1, 1) gives -1 and flips the winding; (-1, -1, 1) gives +1 and does not.
  bool mirrored = glm::determinant(glm::mat3(model)) < 0;
  for (const auto& m : sharedMaterials) {
    if (!m) continue;
    DrawItem item;
    item.mesh = mesh;
    item.material = m.get();
    item.model = model;
    item.renderer = this;
    item.queue = m->renderQueue();
    item.sortingOrder = sortingOrder;
    item.twoSided = twoSided;
    item.mirrored = mirrored;
    out.push_back(item);
  }
}

}  // namespace tf
