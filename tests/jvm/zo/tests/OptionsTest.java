package zo.tests;

import static com.vel.android.velime.KYRIME.KYREngine.*;
import static java.nio.charset.StandardCharsets.UTF_16LE;
import static zo.tests.Expect.*;

import com.vel.android.velime.KYRIME.KYREngine;
import java.nio.file.Files;
import java.util.List;
import java.util.stream.IntStream;

/** Each option shows in the candidates. */
final class OptionsTest {
  private static final int BAD_PARAM = 27;
  private static final int EXACT_OFF = 0, EXACT_DEFAULT = 3;
  private static final int SOURCE_WORD_LIST = 3, SOURCE_AUTO_APPEND = 7;

  @Test
  static void correctionAndCompletionObeyInManualMode(Device device) throws Exception {
    device.run(app -> {
      KYREngine engine = app.engine;
      expectOk(engine.nativeSetSpellCorrectionMode(0));
      expectAmong(app.offers("recieve"), "receive");
      expectOk(engine.nativeSetContextBasedPD(true));
      expectNotAmong(app.offers("recieve"), "receive");
      expectEqual(engine.nativeSetSpellCorrectionMode(9), BAD_PARAM);

      expectAmong(app.offers("tomor"), "tomorrow");
      engine.nativeSetWordCompletePoint(6);
      expectNotAmong(app.offers("tomor"), "tomorrow");
      expectAmong(app.offers("tomorr"), "tomorrow");
      engine.nativeSetWordComplete(0);
      expectNotAmong(app.offers("tomorr"), "tomorrow");

      engine.nativeEnableWordStem(1);
      expectAmong(app.offers("tomprr"), "tomorr");
      engine.nativeEnableWordStem(0);
      expectNotAmong(app.offers("tomprr"), "tomorr");
    });
  }

  @Test
  static void theTypedTextAndItsKinComeAndGo(Device device) throws Exception {
    device.run(app -> {
      KYREngine engine = app.engine;
      expectEqual(app.offers("teh").get(0), "teh");
      engine.nativeSetExactInList(EXACT_DEFAULT);
      expectEqual(app.write("teh"), "teh");
      engine.nativeSetExactInList(EXACT_OFF);
      expectNotAmong(app.offers("hrllo"), "hrllo");

      // Letters are appended to the stem only when a tap means its key alone.
      engine.nativeSetInputMode(0);
      expect(offersSource(app, "catq", SOURCE_AUTO_APPEND), app.list());
      engine.nativeSetAutoAppend(0);
      expect(!offersSource(app, "catq", SOURCE_AUTO_APPEND), app.list());
    });
  }

  @Test
  static void caseAndRankingOptionsChangeTheList(Device device) throws Exception {
    device.run(app -> {
      KYREngine engine = app.engine;
      expectOk(engine.nativeSetContextBasedPD(true));
      engine.nativeSetSelLstMode(KYREngine.LIST_CAUTIOUS);
      List<String> cautious = app.offers("hrl");
      engine.nativeSetSelLstMode(KYREngine.LIST_BOLD);
      expect(!app.offers("hrl").equals(cautious), cautious);

      expectOk(app.handler.nativeDLMAddWord("Zorp"));
      engine.nativeSetExactInList(EXACT_OFF);
      engine.nativeEnableAutoDownshift(0);
      expectNotAmong(app.offers("zotp"), "zorp");
      engine.nativeEnableAutoDownshift(1);
      expectAmong(app.offers("zotp"), "zorp");
    });
  }

  @Test
  static void predictionSwitchesOff(Device device) throws Exception {
    device.run(app -> {
      expect(app.engine.nativeIsNextWordPDEnabled(), "on after start-up");
      expectOk(app.engine.nativeSetNextWordPD(false));
      expect(!app.engine.nativeIsNextWordPDEnabled(), "off");
      expectEqual(app.typist.moveBehind("thank ").words(), List.of());
      expectEqual(app.engine.nativeGetWCLString(), "");
      expectOk(app.engine.nativeSetNextWordPD(true));
      expectAmong(app.typist.moveBehind("thank ").words(), "you");
    });
  }

  @Test
  static void substitutionsExpandUntilTheNextStart(Device device) throws Exception {
    device.run(app -> {
      KYREngine engine = app.engine;
      expectOk(engine.nativeASDBAddWord("gmx".toCharArray(), "good morning".toCharArray()));
      expectAmong(app.offers("brb"), "be right back");

      // The expansion is the candidate itself, so there is no substitute left to read or to disable.
      int index = app.offers("gmx").indexOf("good morning");
      expectEqual(engine.nativeGetSubstituteString(index), null);
      engine.nativeDisableSubstituteString(index);
      expectEqual(engine.nativeGetCandString(index), "good morning");

      expectOk(engine.nativeSetAutoSubstitute(0, LANGUAGE_SUBSTITUTIONS));
      expectNotAmong(app.offers("brb"), "be right back");
      expectAmong(app.offers("gmx"), "good morning");
      expectOk(engine.nativeSetAutoSubstitute(0, USER_SUBSTITUTIONS));
      expectNotAmong(app.offers("gmx"), "good morning");
    });
    device.run(app -> expectNotAmong(app.offers("gmx"), "good morning"));
  }

  @Test
  static void aWordListTypeChoosesTheSources(Device device) throws Exception {
    Files.writeString(device.file("app_db/mdb_contact_name"), "xanthe\r\nyorick\r\n", UTF_16LE);
    device.run(app -> {
      KYREngine engine = app.engine;
      engine.nativeSetMDB(MDB_CONTACT_NAME);
      expect(engine.nativeIsMDBEnabled(), "the list is on");
      expectEqual(engine.nativeGetWordSrcType(app.offers("yorivk").indexOf("yorick")), SOURCE_WORD_LIST);
      expectNotAmong(app.offers("teh"), "the");

      expectOk(engine.nativeEnableMDB(false));
      expect(!engine.nativeIsMDBEnabled(), "the list is off");
      expectNotAmong(app.offers("yorivk"), "yorick");
      engine.nativeSetMDB(MDB_NORMAL);
      expectAmong(app.offers("teh"), "the");
    });
  }

  private static boolean offersSource(App app, String letters, int source) {
    int count = app.offers(letters).size();
    return IntStream.range(0, count).anyMatch(i -> app.engine.nativeGetWordSrcType(i) == source);
  }
}
