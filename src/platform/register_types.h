/*
 * Declares the one call that registers the platform components.
 */
#pragma once
void registerGamePlatformTypes();
