// The class bigram: a class and a value for each word, and a value for each pair of classes.
#include "ldb_writer/models.h"
#include "ldb_writer/quantizer.h"

namespace zo::writer {
namespace {

constexpr uint8_t kStandaloneVersion = 1;
constexpr uint8_t kEmbeddedVersion = 2;

class ClassModelWriter {
 public:
  ClassModelWriter(ImageBuilder& image, const Language& language)
      : image_{image}, model_{language.classModel.value_or(ClassModel{})}, wordCount_{language.words.size()} {}

  // On its own the model stores costs: 0 is certainty, and the scale is a whole number.
  void writeStandalone() {
    const size_t tablesField = writeHead(kStandaloneVersion);
    const double scale = std::clamp(std::round(idealScale()), 1.0, 255.0);
    image_.u8(static_cast<size_t>(scale));
    image_.u8(0);
    writeTables(tablesField, {-scale, 0});
  }

  // Embedded, certainty is the highest value that both tables can hold.
  void writeEmbedded() {
    image_.unused(4);  // where a module has its type and size
    const size_t tablesField = writeHead(kEmbeddedVersion);
    const int narrowest = std::min(model_.wordBits, model_.pairBits);
    const double scale = writeDecimal(image_, idealScale());
    const double offset = writeDecimal(image_, std::ldexp(1.0, widest()) - std::ldexp(1.0, widest() - narrowest));
    writeTables(tablesField, {scale, offset});
  }

 private:
  int widest() const { return std::max(model_.wordBits, model_.pairBits); }
  double idealScale() const { return std::ldexp(kStepsPerLog, widest() - 8); }

  // The reader shifts the values of the narrower table up to the width of the other.
  uint32_t quantize(const Quantizer& quantizer, float logProb, uint8_t bits) const {
    const double narrowing = std::ldexp(1.0, bits - widest());
    return Quantizer{quantizer.scale * narrowing, quantizer.offset * narrowing}(logProb, bits);
  }

  size_t writeHead(uint8_t version) {
    image_.u8(version);
    image_.unused(1);
    const size_t tablesField = image_.reserve(3);
    image_.unused(3);
    image_.be24(wordCount_);
    image_.be16(model_.classCount);
    image_.be16(model_.wordBits);
    image_.be16(model_.pairBits);
    return tablesField;
  }

  void writeTables(size_t tablesField, const Quantizer& quantizer) {
    image_.pointHere(tablesField);
    if (model_.classCount == 256 || model_.classCount == 512) {
      const size_t width = model_.classCount / 256;
      for (size_t i = 0; i < wordCount_; ++i) image_.number(i < model_.classes.size() ? model_.classes[i] : 0, width);
    }

    std::vector<uint32_t> values;
    for (size_t i = 0; i < wordCount_; ++i) {
      const float logProb = i < model_.logProbs.size() ? model_.logProbs[i] : -std::log(static_cast<float>(i + 2));
      values.push_back(quantize(quantizer, logProb, model_.wordBits));
    }
    image_.packed(values, model_.wordBits);

    values.assign(size_t{model_.classCount} * model_.classCount, quantize(quantizer, 0, model_.pairBits));
    for (const auto& [pair, logProb] : model_.classLogProbs) {
      require(pair.first < model_.classCount && pair.second < model_.classCount, "a class is out of range");
      values[size_t{pair.first} * model_.classCount + pair.second] = quantize(quantizer, logProb, model_.pairBits);
    }
    image_.packed(values, model_.pairBits);
  }

  ImageBuilder& image_;
  ClassModel model_;
  size_t wordCount_;
};

}  // namespace

void writeClassModule(ImageBuilder& image, const Language& language) {
  ClassModelWriter{image, language}.writeStandalone();
}

void writeEmbeddedClassModel(ImageBuilder& image, const Language& language) {
  ClassModelWriter{image, language}.writeEmbedded();
}

}  // namespace zo::writer
