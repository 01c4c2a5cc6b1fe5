package zo.tests;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;

/** Runs the tests of one class: Runner CLASS [TEST]. */
public final class Runner {
  private Runner() {}

  public static void main(String[] arguments) throws Exception {
    List<Method> tests = Arrays.stream(Class.forName("zo.tests." + arguments[0]).getDeclaredMethods())
        .filter(method -> method.isAnnotationPresent(Test.class))
        .filter(method -> arguments.length == 1 || method.getName().equals(arguments[1]))
        .sorted(Comparator.comparing(Method::getName))
        .toList();
    boolean passed = !tests.isEmpty();
    for (Method test : tests) passed &= passes(test);
    System.exit(passed ? 0 : 1);
  }

  private static boolean passes(Method test) throws Exception {
    try (Device device = new Device()) {
      test.invoke(null, device);
      System.out.println("ok      " + test.getName());
      return true;
    } catch (InvocationTargetException failure) {
      System.out.println("FAILED  " + test.getName());
      failure.getCause().printStackTrace(System.out);
      return false;
    }
  }
}
