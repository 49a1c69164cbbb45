import QtQuick

// Shows what it holds only inside its own rectangle less the four paddings. The paddings move nothing that it holds:
// a timer button's fill hides a share of the button this way.
Item {
    id: mask
    property real paddingLeft: 0
    property real paddingBottom: 0
    property real paddingRight: 0
    property real paddingTop: 0
    default property alias content: inside.data

    Item {
        x: mask.paddingLeft
        y: mask.paddingTop
        width: Math.max(0, mask.width - mask.paddingLeft - mask.paddingRight)
        height: Math.max(0, mask.height - mask.paddingTop - mask.paddingBottom)
        clip: true

        Item {
            id: inside
            x: -mask.paddingLeft
            y: -mask.paddingTop
            width: mask.width
            height: mask.height
        }
    }
}
