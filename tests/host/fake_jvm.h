// Just enough of a Java virtual machine to call the natives where there is no real one, and to refuse what a real one
// hardly ever does. Strings and arrays are lent as exact-size copies, so that overruns and lost copy-backs show.
#pragma once

#include <jni.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zo::test {

// Stands in for the JNIEnv that natives receive: it is one by inheritance, and its function table
// points at the small implementations below. loadLibrary() runs JNI_OnLoad, which reaches this
// object through GetEnv and registers its natives; call() then finds them by name. References are
// the addresses of Objects kept here until the FakeJvm ends. It must stay where it was built,
// since the table pointer and the machine hold addresses inside it.
class FakeJvm : public JNIEnv {
 public:
  // The content is raw bytes while the length counts elements: a text of two units has 4 bytes and
  // length 2.
  struct Object {
    std::vector<uint8_t> content;
    jsize length = 0;
    jint intField = 0;
    jobject objectField = nullptr;
  };

  FakeJvm() {
    functions = &table_;
    offerClasses();
    offerArrays();
    offerStrings();
    // A lambda in a C table can capture nothing, so the way back to the FakeJvm goes through the
    // Machine that the JavaVM pointer really is.
    invocation_.GetEnv = [](JavaVM* vm, void** env, jint) {
      *env = static_cast<JNIEnv*>(static_cast<Machine*>(vm)->jvm);
      return jint{JNI_OK};
    };
  }

  // Must come before call(), as registration is what fills the methods.
  jint loadLibrary() { return JNI_OnLoad(&machine_, nullptr); }

  // The native's signature is built from the arguments as passed, with nothing to check it, so
  // each must have the exact JNI type: a jlong parameter needs a jlong, not an int. A name that
  // was not registered throws from at().
  template <typename Result = jint, typename... Args>
  Result call(const std::string& name, Args... args) {
    return reinterpret_cast<Result (*)(JNIEnv*, jobject, Args...)>(methods.at(name).fnPtr)(this, nullptr, args...);
  }

  // Adding to the end of a deque leaves its other elements where they are, so references handed
  // out earlier stay valid.
  jobject make(Object object) { return reinterpret_cast<jobject>(&objects_.emplace_back(std::move(object))); }
  static Object& at(jobject reference) { return *reinterpret_cast<Object*>(reference); }

  template <typename T>
  jobject array(const std::vector<T>& elements) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(elements.data());
    return make({{bytes, bytes + elements.size() * sizeof(T)}, static_cast<jsize>(elements.size())});
  }
  jobject text(std::u16string_view units) { return array<char16_t>({units.begin(), units.end()}); }  // or char[]
  jobject boxed(jint value) { return make({.intField = value}); }  // an Integer or a FileDescriptor
  // The folder's path is stored with its ending zero, so that it can be read as a C string.
  jobject assetManager(const std::string& folder) {
    return make({.objectField = array<char>({folder.c_str(), folder.c_str() + folder.size() + 1})});
  }

  static std::u16string textOf(jobject reference) {
    if (!reference) return u"(null)";
    return {reinterpret_cast<const char16_t*>(at(reference).content.data()), static_cast<size_t>(at(reference).length)};
  }

  std::map<std::string, JNINativeMethod> methods;
  std::vector<std::pair<std::string, int>> registrations;  // class and number of methods
  std::string missingName;                                 // a class or field that cannot be found
  // Lending this object fails with null, as when memory runs out.
  jobject unpinnable = nullptr;
  // lend() adds one and takeBack() removes one, so a count other than 0 after a call means an
  // unbalanced release.
  int loans = 0;  // not given back yet

 private:
  struct Machine : JavaVM {
    FakeJvm* jvm;
  };

  static FakeJvm& self(JNIEnv* env) { return *static_cast<FakeJvm*>(env); }

  // The copy has exactly the content's size and nothing after it, so a memory checker can catch a
  // read or write past its end.
  template <typename Element, typename Reference>
  static Element* lend(JNIEnv* env, Reference reference, jboolean*) {
    if (reference == self(env).unpinnable) return nullptr;
    ++self(env).loans;
    const std::vector<uint8_t>& content = at(reference).content;
    auto* copy = new uint8_t[content.size()];
    std::copy(content.begin(), content.end(), copy);
    return reinterpret_cast<Element*>(copy);
  }

  // Only this step carries a native's writes back to the object; with JNI_ABORT they are dropped.
  // The loan is freed as the bytes it was allocated as, whatever the element type.
  template <typename Element, typename Reference>
  static void takeBack(JNIEnv* env, Reference reference, Element* loan, jint mode) {
    --self(env).loans;
    const auto* copy = reinterpret_cast<const uint8_t*>(loan);
    if (mode != JNI_ABORT) std::copy_n(copy, at(reference).content.size(), at(reference).content.begin());
    delete[] copy;
  }

  // Start and count are in elements: start 2 in an array of jlong is byte 16. The caller must stay
  // within the array.
  template <typename Element, typename Reference>
  static void copyRegion(JNIEnv*, Reference reference, jsize start, jsize count, Element* out) {
    std::copy_n(reinterpret_cast<const Element*>(at(reference).content.data()) + start, count, out);
  }

  void offerClasses() {
    table_.ExceptionClear = [](JNIEnv*) {};
    table_.FindClass = [](JNIEnv* env, const char* name) {
      if (name == self(env).missingName) return jclass{};
      // A class is an object whose content is its name, which RegisterNatives reads back to record
      // the owner.
      return static_cast<jclass>(self(env).array<char>({name, name + std::strlen(name)}));
    };
    table_.RegisterNatives = [](JNIEnv* env, jclass owner, const JNINativeMethod* table, jint count) {
      self(env).registrations.emplace_back(std::string{at(owner).content.begin(), at(owner).content.end()}, count);
      // Entries are copied and keyed by name alone, so a later method of the same name replaces
      // the earlier one, whatever its class.
      for (jint i = 0; i < count; ++i) self(env).methods[table[i].name] = table[i];
      return jint{JNI_OK};
    };
    // An object passes as its own class, and a field id only has to be non-null: the getters
    // ignore it, because an Object has just one int field and one object field.
    table_.GetObjectClass = [](JNIEnv*, jobject object) { return static_cast<jclass>(object); };
    table_.GetFieldID = [](JNIEnv* env, jclass owner, const char* name, const char*) {
      return name == self(env).missingName ? nullptr : reinterpret_cast<jfieldID>(owner);
    };
    table_.GetObjectField = [](JNIEnv*, jobject object, jfieldID) { return at(object).objectField; };
    table_.GetIntField = [](JNIEnv*, jobject object, jfieldID) { return at(object).intField; };
    table_.SetIntField = [](JNIEnv*, jobject object, jfieldID, jint value) { at(object).intField = value; };
  }

  void offerArrays() {
    table_.GetArrayLength = [](JNIEnv*, jarray array) { return at(array).length; };
    // The type of each slot chooses the template's element and reference types.
    table_.GetPrimitiveArrayCritical = lend;
    table_.ReleasePrimitiveArrayCritical = takeBack;
    table_.GetCharArrayElements = lend;
    table_.ReleaseCharArrayElements = takeBack;
    table_.GetIntArrayRegion = copyRegion;
    table_.GetLongArrayRegion = copyRegion;
    // An object array holds the references themselves as its bytes, so one element is read like
    // any other region.
    table_.GetObjectArrayElement = [](JNIEnv* env, jobjectArray array, jsize index) {
      jobject element = nullptr;
      copyRegion(env, array, index, 1, &element);
      return element;
    };
  }

  void offerStrings() {
    table_.GetStringLength = [](JNIEnv*, jstring string) { return at(string).length; };
    table_.GetStringChars = lend;
    // Nothing is converted or ended with a zero here: the object must already hold the bytes that
    // the native is to read.
    table_.GetStringUTFChars = lend;
    // Java strings cannot change, so whatever a native wrote into the loan is discarded.
    table_.ReleaseStringChars = [](JNIEnv* env, jstring string, const jchar* loan) {
      takeBack(env, string, loan, JNI_ABORT);
    };
    table_.ReleaseStringUTFChars = [](JNIEnv* env, jstring string, const char* loan) {
      takeBack(env, string, loan, JNI_ABORT);
    };
    table_.GetStringRegion = copyRegion;
    table_.NewString = [](JNIEnv* env, const jchar* units, jsize length) {
      return static_cast<jstring>(self(env).array<jchar>({units, units + length}));
    };
  }

  // Zeroed first, so a JNI function that is not offered above is a null pointer, and a native that
  // calls it crashes at once.
  JNINativeInterface_ table_{};
  JNIInvokeInterface_ invocation_{};
  Machine machine_{{&invocation_}, this};
  std::deque<Object> objects_;
};

}  // namespace zo::test
