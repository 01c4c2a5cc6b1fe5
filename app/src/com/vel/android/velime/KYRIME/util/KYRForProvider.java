package com.vel.android.velime.KYRIME.util;

import com.vel.android.velime.KYRIME.KYREngine;

/** The engine as a content provider sees it. The library does not load without this class. */
public final class KYRForProvider extends KYREngine {}
