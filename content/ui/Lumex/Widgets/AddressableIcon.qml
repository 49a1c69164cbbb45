import QtQuick
import Lumex

// An icon that game code loads by asset key; it hides itself while it shows nothing.
Icon {
    Script { type: "UIAddressableImage" }
}
