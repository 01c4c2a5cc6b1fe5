// Merging a transfer stream into the stores. A bad record is rejected alone; only a full dictionary ends the import.
#include "core/engine_check.h"
#include "ldb/load.h"
#include "learning/stores/dictionary.h"
#include "learning/stores/substitution_image.h"
#include "learning/transfer/stream.h"

namespace zo {
namespace {

using Kind = LUMAWRUDBRecordKind;
using Type = LUMAWTUDBRecordType;

constexpr uint16_t kDefaultUserWordFrequency = 256;

// The importers accept a record with LUMSTATUS_NONE.
constexpr LUMStatus kRejected = LUMSTATUS_WORD_REJECTED;

// A confirmed word stays so, and confirms an unconfirmed one. Between two of a kind the higher frequency wins.
bool outranks(uint16_t imported, uint16_t current) {
  // Equal frequencies give false, so a value already stored is not written again. Across kinds the
  // numbers are not compared.
  return isUnconfirmed(imported) == isUnconfirmed(current) ? imported > current : isUnconfirmed(current);
}

// False when the dictionary has no such record, in whatever language.
bool mergeFrequency(LUMAWEngineInfo& engine, Kind kind, SymbView word, uint16_t imported) {
  // A dictionary that is not enabled gives the same false as a missing word; the caller then tries
  // to add, and that status becomes the record's.
  auto dictionary = DictionaryImage::enabled(engine);
  const auto existing = dictionary ? dictionary->findExact(kind, word) : std::nullopt;
  if (!existing) return false;
  const uint16_t current = dictionary->frequency(*existing);
  // Reorder words compare by number alone: 40 replaces 30, and 30 leaves 40 as it is. The result
  // is true either way, so the record counts as accepted even when nothing was written.
  if (kind == Kind::UserWord ? outranks(imported, current) : imported > current) {
    dictionary->_LUMAWRUDBSetFrequency(*existing, imported);
  }
  return true;
}

LUMStatus _LUMAWTUDBImportPlainWord(LUMAWEngineInfo& engine, const TransferRecord& record) {
  if (!record.word) return kRejected;
  return _LUMAWRUDBAddUserWord(engine, record.word->text(), record.frequency.value_or(0));
}

LUMStatus _LUMAWTUDBImportUserWord(LUMAWEngineInfo& engine, const TransferRecord& record) {
  if (!record.word) return kRejected;
  const uint16_t frequency = record.frequency.value_or(kDefaultUserWordFrequency);
  if (mergeFrequency(engine, Kind::UserWord, record.word->text(), frequency)) return LUMSTATUS_NONE;
  return _LUMAWRUDBAddUserWord(engine, record.word->text(), frequency);
}

LUMStatus _LUMAWTUDBImportReorderWord(LUMAWEngineInfo& engine, const TransferRecord& record) {
  const uint16_t frequency = record.frequency.value_or(0);
  const uint16_t language = record.language.value_or(0);
  // The zero defaults let one test catch both a missing field and an explicit 0. The word is
  // tested first because wLen is read through it.
  if (!record.word || record.word->wLen < kMinUserWordLength || frequency == 0 || language == 0) return kRejected;
  // The lookup takes no language, so a word already present keeps its own; the record's language
  // matters only for a new entry.
  if (mergeFrequency(engine, Kind::Reorder, record.word->text(), frequency)) return LUMSTATUS_NONE;
  LUMAWPrivWordInfo word = freshCandidate(record.word->text());
  return _LUMAWRUDBAddReorderWord(engine, word, frequency, languageId(language), /*lowerCase=*/false);
}

LUMStatus _LUMAWTUDBImportASDBLang(LUMAWEngineInfo& engine, const TransferRecord& record) {
  if (record.language.value_or(0) == 0 || record.entryCount.value_or(0) == 0 || !record.bitmap) return kRejected;
  if (const LUMStatus status = _LUMAWLdbEnsureReady(engine, engine.pShared->languages.dwPrimaryLdbNum)) return status;

  auto store = SubstitutionImage::attached(engine);
  // Must precede listOf, so that the entry counts are compared with the list as this call leaves
  // it. importerOf has already required pASDBInfo, hence no test of the store here.
  store->_LUMAWASDBEnsureLang(*record.language);
  const auto known = store->listOf(*record.language);
  if (known && known->entryCount != *record.entryCount) return kRejected;  // the bits are those of another list
  store->storeList({*record.language, *record.entryCount, record.enabledCount.value_or(0), *record.bitmap});
  return LUMSTATUS_NONE;
}

LUMStatus _LUMAWTUDBImportASDBEntry(LUMAWEngineInfo& engine, const TransferRecord& record) {
  if (!record.word || !record.substitution) return kRejected;
  const LUMStatus status = LUMAWASDBAddEntry(&engine, record.word->sString.data(), record.substitution->sString.data(),
                                             record.word->wLen, record.substitution->wLen);
  return status == LUMSTATUS_WORD_FOUND ? LUMSTATUS_NONE : status;
}

using Importer = LUMStatus (*)(LUMAWEngineInfo&, const TransferRecord&);

// Null for a type that is unknown, or whose store is not attached.
Importer importerOf(Type type, const UserStores& stores) {
  switch (type) {
    case Type::PlainWord: return stores.pRUDBInfo ? _LUMAWTUDBImportPlainWord : nullptr;
    case Type::UserWord: return stores.pRUDBInfo ? _LUMAWTUDBImportUserWord : nullptr;
    case Type::ReorderWord: return stores.pRUDBInfo ? _LUMAWTUDBImportReorderWord : nullptr;
    case Type::LdbList: return stores.pASDBInfo ? _LUMAWTUDBImportASDBLang : nullptr;
    case Type::Substitution: return stores.pASDBInfo ? _LUMAWTUDBImportASDBEntry : nullptr;
  }
  return nullptr;
}

// The type is set first because readFields picks the layout by it. The importer is chosen before
// the fields are read, so an unknown type costs no reads, and it runs only after they have all
// decoded, so a malformed record changes no store.
LUMStatus importRecord(LUMAWEngineInfo& engine, const TransferReader& in, const TransferHead& head, uint32_t offset) {
  TransferRecord record{.type = static_cast<Type>(head.tag)};
  const Importer importer = importerOf(record.type, engine.pShared->stores);
  if (!importer) return kRejected;
  if (const LUMStatus status = in.readFields(offset, head.length, record)) return status;
  return importer(engine, record);
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWTUDBImport(LUMAWEngineInfo* engine, const void* handle, uint32_t size, LUMAWTUDBReadCallback read,
                          uint16_t* accepted, uint16_t* rejected) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!handle || !accepted || !rejected) return LUMSTATUS_BAD_POINTER;
  *accepted = *rejected = 0;

  const TransferReader in{handle, read};
  // offset never passes size, so the unsigned difference cannot wrap. One or two bytes left over
  // are too few for a head and are ignored: with size 10 and one record of length 5, offset
  // reaches 8 and the loop ends.
  for (uint32_t offset = 0; size - offset >= TransferHead::kSize;) {
    TransferHead head{};
    if (const LUMStatus status = in.readHead(offset, head)) return status;
    offset += TransferHead::kSize;
    // Without a usable length the next record cannot be found, so the loop ends with one
    // rejection, yet the result is LUMSTATUS_NONE. With 7 bytes left, a length of 8 stops here and
    // 7 goes on.
    if (head.length > size - offset) {
      ++*rejected;
      break;
    }
    const LUMStatus status = importRecord(*engine, in, head, offset);
    ++*(status == LUMSTATUS_NONE ? accepted : rejected);
    // Checked after the count, so the record that ends the import is among the rejected. After any
    // other status, head.length leads to the next record, however much of this one was decoded.
    if (status == LUMSTATUS_ERROR) return status;
    offset += head.length;
  }
  return LUMSTATUS_NONE;
}
