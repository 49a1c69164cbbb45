import QtQuick
import Lumex

// A bubble of text with an arrow pointing at its origin, which is where the button that opened it stands. The arrow
// sits on the side and at the place its name says: "BottomCenter" puts it under the bubble, in the middle.
Item {
    id: root
    property string arrowPosition: "BottomCenter"
    readonly property string side: arrowPosition.startsWith("Bottom") ? "bottom" : arrowPosition.startsWith("Top") ? "top"
        : arrowPosition.startsWith("Left") ? "left" : "right"
    readonly property string place: arrowPosition.endsWith("Left") ? "start" : arrowPosition.endsWith("Right") ? "end"
        : arrowPosition.endsWith("Top") ? "start" : arrowPosition.endsWith("Bottom") ? "end" : "middle"
    readonly property real arrow: 22
    readonly property real along: place === "start" ? 0.15 : place === "end" ? 0.85 : 0.5

    width: 0
    height: 0
    opacity: animator.state === "Hidden" ? 0 : animator.state === "Show" ? animator.progress : 1

    Script { type: "LocalizableTooltipPoolable"; fields: ({ animator: animator, tooltipTxt: text }) }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Show", Kind: "Trigger" }, { Name: "Hide", Kind: "Trigger" }]
        layers: [{
            Name: "Bubble", Entry: "Hidden",
            States: [
                { Name: "Hidden", Tag: "", Duration: 1, Loop: true },
                { Name: "Show", Tag: "show", Duration: 0.15, Next: "Shown" },
                { Name: "Shown", Tag: "", Duration: 1, Loop: true }
            ],
            Transitions: [{ From: "Any", To: "Show", Trigger: "Show" }, { From: "Any", To: "Hidden", Trigger: "Hide" }]
        }]
    }

    // The screen the bubble must stay on: the outermost item, in whose units the origin is measured. Asked again each
    // time the bubble shows, as the button it points from may have moved.
    function screenItem() {
        let top = root
        while (top.parent)
            top = top.parent
        return top
    }
    readonly property var origin: {
        animator.state
        const top = screenItem()
        return top === root ? Qt.point(0, 0) : root.mapToItem(top, 0, 0)
    }
    readonly property real screenWidth: { animator.state; return screenItem().width }
    // The widest a line of text may run, so that the bubble fits the screen with a margin on either side.
    readonly property real maxTextWidth: Math.max(200, screenWidth - 2 * Theme.spacing - 2 * Theme.spacing)

    Rectangle {
        id: bubble
        width: text.width + 2 * Theme.spacing
        height: text.height + 2 * Theme.gap
        radius: Theme.smallRadius
        color: Theme.card
        border.width: 3
        border.color: Theme.lip
        readonly property real wantedX: root.side === "left" ? root.arrow : root.side === "right" ? -width - root.arrow
            : -width * root.along
        // Slid along its side as far as the screen's edges ask; the arrow stays at its origin.
        x: {
            const left = root.origin.x + wantedX
            const over = left + width - (root.screenWidth - Theme.spacing)
            return wantedX + (left < Theme.spacing ? Theme.spacing - left : over > 0 ? -over : 0)
        }
        y: root.side === "top" ? root.arrow : root.side === "bottom" ? -height - root.arrow : -height * root.along

        Label {
            id: text
            property bool wrapText: false
            property real wrapWidth: 0
            x: Theme.spacing
            y: Theme.gap
            readonly property bool tooWide: implicitWidth > root.maxTextWidth
            width: wrapText ? Math.min(wrapWidth, root.maxTextWidth) : Math.min(implicitWidth, root.maxTextWidth)
            wrapMode: wrapText || tooWide ? Text.WordWrap : Text.NoWrap
            font.pixelSize: Theme.smallTextSize
        }
    }
    Rectangle {
        width: root.arrow * 1.2
        height: width
        rotation: 45
        color: Theme.card
        x: -width / 2 + (root.side === "left" ? root.arrow * 0.9 : root.side === "right" ? -root.arrow * 0.9 : 0)
        y: -height / 2 + (root.side === "top" ? root.arrow * 0.9 : root.side === "bottom" ? -root.arrow * 0.9 : 0)
        z: -1
    }
}
