import QtQuick

// The game's button: a label on a raised face that sinks when pressed and greys when it takes no input.
Item {
    id: button
    readonly property string kind: "Button"
    property alias text: caption.text
    property color colour: Theme.go
    // Looks disabled and still takes input.
    property bool dimmed: false
    // The face while it looks disabled; a caption in a light colour of its own needs a darker one.
    property color dimmedColour: Theme.disabled
    // Held down from its press until the answer comes: it keeps its colour and takes no second press.
    property bool waiting: false
    // The chosen one of a set of choices: keeps its colour while it takes no input.
    property bool selected: false
    // A colour variant that stands in for `colour`: "collect" or "premium"; empty for none.
    property string variant: ""
    // Drawn as a plate that tells something rather than as a control: no lip, it does not sink, and it keeps its colour
    // whatever its state, as a press on it at most says where to act instead.
    property bool flat: false
    readonly property color ownColour: variant === "collect" ? Theme.collect : variant === "premium" ? Theme.premium : colour
    readonly property color shownColour: button.flat || button.selected ? colour : button.waiting ? ownColour
        : !button.enabled ? Theme.disabled : button.dimmed ? dimmedColour : ownColour
    property alias caption: caption
    // An icon after the caption, such as the currency of a price.
    property string iconKey: ""
    readonly property bool pressed: touch.pressed
    signal clicked()

    implicitWidth: Math.max(220, caption.implicitWidth + 2 * Theme.spacing)
    implicitHeight: Theme.controlHeight

    RoundedBox {
        visible: !button.flat
        anchors.fill: parent
        anchors.topMargin: Theme.lipHeight
        radius: Theme.radius
        stretches: true
        color: Theme.lipOf(button.shownColour)
    }
    RoundedBox {
        id: face
        width: parent.width
        height: parent.height - (button.flat ? 0 : Theme.lipHeight)
        y: !button.flat && (button.pressed || button.waiting) ? Theme.lipHeight / 2 : 0
        radius: Theme.radius
        stretches: true
        color: button.shownColour
        Behavior on y { NumberAnimation { duration: 80 } }

        Text {
            id: caption
            anchors.fill: parent
            anchors.margins: 12
            anchors.rightMargin: 12 + (button.iconKey ? priceIcon.width + 8 : 0)
            color: Theme.onColour
            font.family: Theme.font
            font.weight: Font.Black
            font.pixelSize: Theme.textSize
            textFormat: Text.RichText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.Fit
            minimumPixelSize: 22
        }
        // Made only for a button that shows an icon: most show a caption alone.
        Loader {
            id: priceIcon
            active: button.iconKey !== ""
            width: Theme.textSize * 1.25
            height: width
            anchors.verticalCenter: parent.verticalCenter
            x: caption.x + (caption.width + Math.min(caption.implicitWidth, caption.width)) / 2 + 8
            sourceComponent: Icon { key: button.iconKey }
        }
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
