// A restless user and the keyboard application between them and the facade.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "soak/dice.h"
#include "zo/facade.h"

namespace zo::soak {

class User {
 public:
  // The engine has been started. The transcript, if there is one, gets a line with the list after each event.
  User(uint32_t seed, FILE* transcript);

  // Does one thing, which may take several events.
  void act();
  uint32_t events() const { return events_; }

 private:
  struct WrittenWord {
    int32_t start;
    std::u16string word;
  };

  // Writing.
  void tapWord();
  void drawWord();
  void tapAnywhere();
  void scribble();
  void addSymbol();
  void erase();
  void shift();
  void lock();
  void commit();

  // Editing.
  void moveCursor();
  void reselect();
  void cutAndPaste();
  void proofread();

  // Managing the keyboard.
  void addWord();
  void deleteWord();
  void scanArticle();
  void addSubstitution();
  void changeLanguages();
  void changeOption();
  void saveAndReload();

  std::u16string wordInMind();
  WrittenWord writtenWord();
  int32_t someIndex();
  LUMTracePoint_s near(LUMTracePoint_s point, size_t reach);
  LUMTracePoint_s aimAt(LUMSYMB letter);
  LUMTracePoint_s anywhere();
  void tap(LUMTracePoint_s point);
  void draw(const std::vector<LUMTracePoint_s>& corners);
  void clear();
  std::u16string choose();
  void note(const char* event, int32_t result = 0);

  Dice dice_;
  FILE* transcript_;
  uint32_t events_ = 0;
  std::u16string text_;  // the end of what has been written
};

// Ends the program unless it holds.
void require(bool holds, const char* promise);

}  // namespace zo::soak
