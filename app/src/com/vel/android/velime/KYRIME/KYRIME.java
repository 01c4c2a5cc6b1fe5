package com.vel.android.velime.KYRIME;

/** The engine as the keyboard sees it. Registration finds the native methods in the superclass. */
public final class KYRIME extends KYREngine {}
