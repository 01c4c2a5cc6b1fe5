// An engine with a learned model attached, and ways to look into its block and to make change events.
#pragma once

#include <string>
#include <vector>

#include "learning/model/bounds.h"
#include "learning/model/model.h"
#include "learning/model/successors.h"
#include "learning/model/word_search.h"
#include "support/engine_fixture.h"
#include "support/files.h"

namespace zo::test {

// Encodes into a buffer of the maximum size and returns just the bytes that the conversion reports
// as written.
inline Bytes encodeEvent(const LUM_SYNC_EventStruct& event) {
  Bytes bytes(kMaxEventSize);
  uint32_t size = 0;
  LUM_SYNC_ConvertStructToEvent(&event, bytes.data(), kMaxEventSize, &size);
  return {bytes.begin(), bytes.begin() + size};
}

inline Bytes joined(const std::vector<Bytes>& events) {
  Bytes bytes;
  for (const Bytes& event : events) bytes.insert(bytes.end(), event.begin(), event.end());
  return bytes;
}

// The spelling enters the key only as its hash, so the key alone cannot give the word back.
inline WordKey wordKey(SymbView word, uint16_t category = 0, uint16_t language = TestEngine::kEnglish) {
  return {_LUM_HashSymbs(word), category, language};
}

inline Bytes wordEvent(SymbView word, uint16_t count = 1, int8_t level = 0, uint16_t category = 0,
                       uint16_t language = TestEngine::kEnglish, LUM_SYNC_EventType type = LUM_SYNC_EVENT_ADD_WORD) {
  LUM_SYNC_EventStruct event{.eType = type, .word = {category, language, count, level, 0, {}}};
  // copy() stops at kMaxWordLength and returns what it copied, so a longer word is cut and its
  // length field agrees with the cut.
  event.word.bWordLen = static_cast<uint8_t>(word.copy(event.word.sWord.data(), kMaxWordLength));
  return encodeEvent(event);
}

inline Bytes bigramEvent(uint32_t context, WordKey word, uint16_t count = 1,
                         LUM_SYNC_EventType type = LUM_SYNC_EVENT_ADD_NGRAM, bool countWord = false) {
  return encodeEvent({.eType = type, .nGram = {2, context, word, count, countWord}});
}

inline Bytes categoryEvent(uint16_t id) {
  return encodeEvent({.eType = LUM_SYNC_EVENT_CATEGORY_INFO, .category = {id, 0.5f, 0, 1.0f, 0, 1, 1, 0, {u'C'}, {}}});
}

inline Bytes batchEvent(Bytes events) {
  // The size counts the header as well, and is worked out before the insertion, while `events`
  // still holds only the payload. It has to fit one byte, so payload and header together may not
  // exceed 255.
  events.insert(events.begin(), {LUM_SYNC_EVENT_BATCH, static_cast<uint8_t>(events.size() + kEventHeaderSize)});
  return events;
}

// A distinct word for each number, without repeated letters in a row.
inline std::u16string numberedWord(size_t number, size_t length = 4) {
  // Writes the number in base 13, lowest digit first, taking letters in turn from a-m and n-z,
  // which is why neighbours always differ. 14 gives digits 1, 1, 0, 0 and so "boan". With 4
  // letters the words are distinct below 13^4 = 28561; beyond that the higher digits are lost and
  // words repeat.
  std::u16string word;
  for (; word.size() < length; number /= 13) word += static_cast<char16_t>(u'a' + word.size() % 2 * 13 + number % 13);
  return word;
}

// English is selected, but has no database.
class TestModel : public TestEngine {
 public:
  // The base class has already set up the engine and `block` already refers to its memory when
  // this body runs. The settings are made before the model is attached.
  TestModel() {
    shared.languages.dwPrimaryLdbNum = kEnglish;
    shared.settings.bLdbEnabled = false;
    attach();
  }

  LUMStatus attach() { return LUMAWDLMInit(&engine, &block, sizeof block); }
  LUMStatus detach() { return LUMAWDLMInit(&engine, nullptr, 0); }
  // The comma drops the status of the detach; the caller sees only that of the attach.
  LUMStatus reattach() { return detach(), attach(); }

  LUMStatus addWord(SymbView word) { return LUMAWDLMAddWord(&engine, word.data(), lengthOf(word)); }
  LUMStatus deleteWord(SymbView word) { return LUMAWDLMDeleteWord(&engine, word.data(), lengthOf(word)); }
  LUMStatus findWord(SymbView word) { return LUMAWDLMFindWord(&engine, word.data(), lengthOf(word)); }
  LUMStatus apply(const Bytes& bytes) { return LUMAWDLMHandleEvents(&engine, bytes.data(), lengthOf<uint32_t>(bytes)); }

  LUMStatus learn(SymbView span, LearnOrigin origin = LearnOrigin::Chosen, int change = 1) {
    return _LUMAW_DLM_ScanSpan(engine, span, {.change = change, .origin = origin, .withContext = true});
  }

  // As the user's own writing.
  LUMStatus scan(SymbView text, LdbNum language = 0, bool skipKnown = false) {
    return LUMAWDLMScanBuf(&engine, text.data(), lengthOf(text), 0, UINT32_MAX, language, 1, 1, skipKnown);
  }

  // Only the stream, without the zeros behind it.
  std::vector<uint8_t> exported() {
    // The engine's upper bound sizes the buffer, and `written` then cuts it to the stream proper.
    std::vector<uint8_t> stream(LUMAWDLMGetExportMaxDataSize(&engine));
    uint32_t written = 0;
    LUMAWDLMExport(&engine, stream.data(), lengthOf<uint32_t>(stream), &written);
    return {stream.begin(), stream.begin() + written};
  }
  LUMStatus import(const std::vector<uint8_t>& stream) {
    return LUMAWDLMImport(&engine, stream.data(), lengthOf<uint32_t>(stream));
  }

  LUMStatus addCategory(uint16_t id, float weight = 1.0f, uint32_t flags = 0) {
    return LUMAWDLMAddCategoryInfo(&engine, id, weight, flags, 1, u"Name", 4, nullptr, 0);
  }
  // After a context, as a bigram.
  LUMStatus addCategoryWord(uint16_t id, SymbView word, uint16_t count = 1, uint32_t kind = LUMAW_DLM_WORD_PLAIN,
                            SymbView context = {}) {
    // An empty context is passed with an order of 0, any other with 2.
    return LUMAWDLMAddCategoryPrediction(&engine, id, languageId(kEnglish), context.empty() ? 0 : 2, context.data(),
                                         lengthOf(context), word.data(), lengthOf(word), count, kind);
  }

  // The word at [position, position + length) of the text is about to be replaced.
  LUMStatus replaceWord(SymbView text, uint32_t position, uint16_t length, SymbView word) {
    return LUMAWNoteWordChanged(&engine, text.data(), lengthOf(text), position, length, nullptr, word.data(),
                                lengthOf(word));
  }

  std::string health(uint16_t capacity = 200) {
    std::vector<LUMSYMB> text(capacity);
    uint16_t length = 0;
    _LUMAW_DLM_GetMagicString(&engine, text.data(), capacity, &length);
    return narrow({text.data(), length});
  }

  // From now on, `events` collects what the model reports.
  void recordEvents() {
    // The lambda captures nothing, so that it can serve as a plain callback; the object travels as
    // an integer instead. Its address must therefore stay valid while events can arrive. The bytes
    // are copied, so `events` does not depend on the sender's buffer.
    const auto record = [](uintptr_t self, const LUM_SYNC_Event* event, uint32_t size) -> uint32_t {
      reinterpret_cast<TestModel*>(self)->events.emplace_back(event, event + size);
      return 0;
    };
    LUMAWDLMRegisterForEvents(&engine, record, reinterpret_cast<uintptr_t>(this));
  }

  // The first record that is spelled so, or null.
  LUMAWDLMWordRecord* record(SymbView word) {
    // The predicate accepts every record, so category and language play no part in the choice. The
    // const_cast is sound because `block` itself is not const, and it lets tests alter the record
    // in place.
    const auto* found = dlm::findRecord(block, dlm::WordPattern::exactly(word), [](const auto&) { return true; });
    return const_cast<LUMAWDLMWordRecord*>(found);
  }

  std::string spelling(const LUMAWDLMWordRecord& word) const { return narrow(dlm::spellingOf(block, word).text()); }

  // "word:count:level" for each record, in order.
  std::string words() const {
    std::string text;
    for (const auto& word : dlm::wordsOf(block)) {
      text += (text.empty() ? "" : " ") + spelling(word) + ':' + std::to_string(word.count) + ':' +
              std::to_string(word.source);
    }
    return text;
  }

  // "word:count" for each successor of a context, in order.
  std::string successors(uint32_t contextHash, size_t tableIndex = 0) const {
    const LUMAWDLMNGramTable& table = block.nGramTables[tableIndex];
    std::string text;
    // Entries of other contexts are passed over, so an unknown context gives "". Each successor's
    // slot must lead to a word, because the result of wordAt is dereferenced; structuralFault
    // checks just that.
    for (const auto& entry : dlm::entriesOf(table)) {
      if (entry.contextHash != contextHash) continue;
      for (const auto& next : dlm::Successors{table, entry}) {
        text +=
            (text.empty() ? "" : " ") + spelling(*dlm::wordAt(block, next.slotId)) + ':' + std::to_string(next.count);
      }
    }
    return text;
  }

  // The same after one or two words, nearest first.
  std::string successorsAfter(const Words& context) const {
    uint32_t hash = 0;
    // Each word gets a leading U+00B7 and is hashed on top of the hash so far, so the order of the
    // words matters: {a, b} and {b, a} are different contexts.
    for (const auto& word : context) hash = _LUM_HashSymbs(u'\u00B7' + word, hash);
    // One word looks in table 0, two words in table 1. An empty context would wrap the index
    // round, so at least one word is required.
    return successors(hash, context.size() - 1);
  }

  // What is wrong with the block's structure, or "".
  std::string structuralFault() const {
    // The first fault found is returned. Header and frame come first, because the walks below rely
    // on the counts and offsets in the block.
    if (!dlm::hasHeader(block, dlm::kBlockVersion) || !dlm::hasSoundFrame(block)) return "frame";
    if (block.categoryCount == 0 || block.categories[0].id != 0) return "built-in category";
    for (const auto& word : dlm::wordsOf(block)) {
      // The slot must lead back to this very record, so two records that claim the same slot are
      // caught as well.
      if (dlm::wordAt(block, word.slotId) != &word) return "slot of a word";
      if (dlm::unitsOf(block, word).empty() || word.count == 0) return "word";
    }
    // Every word is known by now to own a slot, so the unused slots and the words must add up to
    // the capacity. With 3 words, exactly 3 slots may be in use; a fourth would point to nothing.
    if (std::count(block.slotTable.begin(), block.slotTable.end(), dlm::kUnused) + block.wordCount !=
        dlm::kWordCapacity) {
      return "stray slot";
    }
    for (const auto& table : block.nGramTables) {
      size_t links = 0;
      for (const auto& entry : dlm::entriesOf(table)) {
        // Links are counted in three ways that must agree: what the successor counts call for, the
        // table's own `linksUsed`, and the links not marked unused. A link that was leaked or
        // freed twice upsets one of them.
        links += dlm::linksFor(entry.successorCount);
        for (const auto& next : dlm::Successors{table, entry}) {
          if (!dlm::wordAt(block, next.slotId)) return "successor without a word";
        }
      }
      const auto isTaken = [](const auto& link) { return link.nextLink != dlm::kUnused; };
      const size_t taken = std::count_if(table.links.begin(), table.links.end(), isTaken);
      if (links != table.linksUsed || links != taken) return "link count";
    }
    return "";
  }

  // The same, and whether every word still has the spelling it was stored with.
  std::string fault() const {
    for (const auto& word : dlm::wordsOf(block)) {
      // Hashing the stored spelling again shows whether the record still points at its own text,
      // for instance after other words were removed.
      if (_LUM_HashSymbs(dlm::spellingOf(block, word).text()) != word.hash) return "spelling";
    }
    return structuralFault();
  }

 private:
  // One byte more, to put the block at an odd address.
  std::unique_ptr<uint8_t[]> memory_ = std::make_unique<uint8_t[]>(sizeof(LUMAWDLMInfo) + 1);

 public:
  // Members are initialised in the order of their declaration, so `memory_` has to stay above this
  // reference. make_unique zeroes the bytes, so the first attach meets an all-zero block. They
  // belong to this object, not to the engine, and stay allocated through detach and reattach.
  LUMAWDLMInfo& block = *reinterpret_cast<LUMAWDLMInfo*>(memory_.get() + 1);
  std::vector<Bytes> events;
};

class ModelFixture : public testing::Test, public TestModel {};

}  // namespace zo::test
