// Headless driver commands for the network, the simulated advertising platform, the tips and the
// confirmation dialog: `net`, `ads` (fill, error, silent, close, dislike, download,
// panel, and the bare query),
// `ads-delay`, `tips`, `dialog`.
#pragma once

void RegisterAdsDriverCommands();
