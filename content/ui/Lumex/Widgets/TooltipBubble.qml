import QtQuick
import Lumex

// A bubble of text with an arrow pointing at the button that opened it, from beside the button so that the button stays
// in sight. The arrow sits on the side and at the place its name says: "BottomCenter" puts it under the bubble, in the
// middle, and the bubble above the button; "LeftCenter" puts the bubble to the button's right.
Item {
    id: root
    property string arrowPosition: "BottomCenter"
    readonly property string side: arrowPosition.startsWith("Bottom") ? "bottom" : arrowPosition.startsWith("Top") ? "top"
        : arrowPosition.startsWith("Left") ? "left" : "right"
    readonly property string place: arrowPosition.endsWith("Left") ? "start" : arrowPosition.endsWith("Right") ? "end"
        : arrowPosition.endsWith("Top") ? "start" : arrowPosition.endsWith("Bottom") ? "end" : "middle"
    readonly property real arrow: 22
    readonly property real along: place === "start" ? 0.15 : place === "end" ? 0.85 : 0.5
    // The bubble stands at its button's centre; the arrow's tip stops at the button's edge on the arrow's side.
    readonly property real edgeX: !parent ? 0 : side === "left" ? parent.width / 2 : side === "right" ? -parent.width / 2 : 0
    readonly property real edgeY: !parent ? 0 : side === "top" ? parent.height / 2 : side === "bottom" ? -parent.height / 2 : 0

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

    // The screen the bubble must stay on: the outermost item. Its edges are measured in the bubble's own units, which
    // the canvas's scale sets apart from the window's pixels. Asked again each time the bubble shows, as the button it
    // points from may have moved.
    function screenItem() {
        let top = root
        while (top.parent)
            top = top.parent
        return top
    }
    readonly property real screenLeft: {
        animator.state
        const top = screenItem()
        return top === root ? 0 : root.mapFromItem(top, 0, 0).x
    }
    readonly property real screenRight: {
        animator.state
        const top = screenItem()
        return top === root ? 0 : root.mapFromItem(top, top.width, 0).x
    }
    // The widest a line of text may run: the bubble fits the screen with a margin on either side, and one beside its
    // button fits the room on that side, so that it wraps rather than slides over the button.
    readonly property real besideRoom: side === "left" ? screenRight - Theme.spacing - (edgeX + arrow)
        : side === "right" ? (edgeX - arrow) - screenLeft - Theme.spacing : screenRight - screenLeft - 2 * Theme.spacing
    readonly property real maxTextWidth: Math.max(200, besideRoom - 2 * Theme.spacing)

    Rectangle {
        id: bubble
        width: text.width + 2 * Theme.spacing
        height: text.height + 2 * Theme.gap
        radius: Theme.smallRadius
        color: Theme.card
        border.width: 3
        border.color: Theme.lip
        readonly property real wantedX: root.edgeX + (root.side === "left" ? root.arrow
            : root.side === "right" ? -width - root.arrow : -width * root.along)
        // Slid along its side as far as the screen's edges ask; the arrow stays at its origin.
        x: {
            const highest = root.screenRight - Theme.spacing - width
            return Math.max(root.screenLeft + Theme.spacing, Math.min(wantedX, highest))
        }
        y: root.edgeY + (root.side === "top" ? root.arrow : root.side === "bottom" ? -height - root.arrow
            : -height * root.along)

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
    // The arrow is a square turned on its corner behind the bubble, outlined as the bubble is so that it reads on a
    // backdrop of the card's own colour; a strip of the card's colour over the bubble's edge, where the two meet, makes
    // them one shape.
    Rectangle {
        id: pointer
        readonly property real offset: root.arrow * 0.9
        width: root.arrow * 1.2
        height: width
        rotation: 45
        color: Theme.card
        border.width: bubble.border.width
        border.color: bubble.border.color
        antialiasing: true
        x: root.edgeX - width / 2 + (root.side === "left" ? offset : root.side === "right" ? -offset : 0)
        y: root.edgeY - height / 2 + (root.side === "top" ? offset : root.side === "bottom" ? -offset : 0)
        z: -1
    }
    Rectangle {
        id: join
        readonly property bool across: root.side === "top" || root.side === "bottom"
        // Half the arrow's width where it meets the bubble, inside its outline.
        readonly property real half: pointer.width * Math.SQRT1_2 - (root.arrow - pointer.offset)
            - bubble.border.width * Math.SQRT2
        readonly property real thickness: bubble.border.width + 1
        width: across ? 2 * half : thickness
        height: across ? thickness : 2 * half
        color: Theme.card
        x: across ? root.edgeX - half : root.side === "left" ? bubble.x - 1 : bubble.x + bubble.width - bubble.border.width
        y: across ? (root.side === "top" ? bubble.y - 1 : bubble.y + bubble.height - bubble.border.width) : root.edgeY - half
    }
}
