import QtQuick
import Lumex

// The invisible place of one card in the train list's row, which the row lays out and the card follows.
Item {
    width: 400
    height: 310
    Script { type: "Poolable" }
}
