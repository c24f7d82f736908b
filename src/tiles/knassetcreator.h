#pragma once

class KNImageFragment;
class KNValueStore;

// Makes, renders and registers the picture fragment that an asset creator's stored
// properties describe; null when it cannot. Asset creators come with the asset creator
// dialog; until then no fragment can be made.
KNImageFragment* buildImageFragment(KNValueStore* properties, bool render);
