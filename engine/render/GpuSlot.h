// Where a GPU backend keeps the objects it made for an asset (a GL texture, vertex buffers).
// Assets own the slot; only the backend knows what is inside. Copying an asset copies none of
// it, so a copy uploads its own data the first time it is drawn.
#pragma once

#include <cstdint>
#include <memory>

namespace tf {

class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

struct GpuSlot {
  std::unique_ptr<GpuResource> resource;
  // The asset version the resource was made from; the backend re-uploads when they differ.
  uint64_t uploadedVersion = 0;

  GpuSlot() = default;
  GpuSlot(const GpuSlot&) {}
  GpuSlot& operator=(const GpuSlot&) {
    resource.reset();
    uploadedVersion = 0;
    return *this;
  }
  void Reset() {
    resource.reset();
    uploadedVersion = 0;
  }
};

}  // namespace tf
