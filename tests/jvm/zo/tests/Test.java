package zo.tests;

import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;

/** Marks a static method that takes a fresh {@link Device}. */
@Retention(RetentionPolicy.RUNTIME)
@interface Test {}
