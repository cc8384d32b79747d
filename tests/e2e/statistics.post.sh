# The graph is the service's web page as a browser shows it: its script, run
# after load, colours the page around the chart. A page drawn without running
# its script (or no page at all) leaves another colour there.
wrong=0
for shot in thermostat:700:900 blinds:700:1100 meter:700:1100; do
  IFS=: read -r which x y <<<"$shot"
  colour=$(convert "$shots/statistics-$which.png" -format "%[hex:p{$x,$y}]" info:)
  if [ "$colour" != DFE9F5 ]; then
    echo "FAIL: the $which graph page shows $colour at $x,$y, not the colour its script gives it" >&2
    wrong=1
  fi
done
[ "$wrong" = 0 ]
