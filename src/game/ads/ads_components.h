// Registers the scene-file names of the tips service, the ad facade, the ad service and the ad
// test panel ("TipsMgr", "ADController", "ADMgr", "AdTestPanel"); the app calls it at start-up,
// before the scene is loaded.
#pragma once

void RegisterTipsAndAdsComponents();
