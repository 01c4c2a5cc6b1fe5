// The rows of the table.
#pragma once

#include <span>

#include "options.h"

namespace zo::bench {

struct Row {
  const char* name;
  const char* description;
  void (*run)(const Options& options, const std::string& name);  // prints its lines
};

std::span<const Row> allRows();

}  // namespace zo::bench
