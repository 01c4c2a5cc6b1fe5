// The bodies of the two language-model modules. Each is written from its version byte on.
#pragma once

#include "ldb_writer/image_builder.h"

namespace zo::writer {

void writeClassModule(ImageBuilder& image, const Language& language);
void writeNGramModule(ImageBuilder& image, const Language& language);

// The class model as the lowest level of an n-gram module.
void writeEmbeddedClassModel(ImageBuilder& image, const Language& language);

}  // namespace zo::writer
