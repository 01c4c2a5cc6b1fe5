// What the learned model's fuzzers share.
#pragma once

#include <memory>

#include "support/model_fixture.h"

namespace zo::fuzz {

// One model for all runs. Under the address sanitizer, new memory of this size costs far more than a run does, so the
// records are rolled back instead.
class ReusedModel {
 public:
  explicit ReusedModel(void (*prepare)(TestModel&)) {
    prepare(model_);
    saved_->shared = model_.shared;
    saved_->wordSymb = model_.wordSymb;
    saved_->block = model_.block;
  }

  // The model as it was prepared.
  TestModel& restore() {
    model_.shared = saved_->shared;
    model_.wordSymb = saved_->wordSymb;
    model_.block = saved_->block;
    model_.events.clear();
    return model_;
  }

 private:
  struct Records {
    LUMAWSharedInfo shared;
    LUMWordSymbInfo wordSymb;
    LUMAWDLMInfo block;
  };

  TestModel model_;
  std::unique_ptr<Records> saved_ = std::make_unique<Records>();
};

}  // namespace zo::fuzz
