# Fuzz target of the management client: the readers of every result of its operation table (and through them every
# record) over any XML. Its runs go through tests/cloud/run-offline and carry the label "cloud".

ovrin_add_fuzz_target(kiv_zelvane_results
  SOURCE "${CMAKE_CURRENT_LIST_DIR}/kiv/ZelvaneResultsFuzz.cpp"
  LINKS OvrinKivZelvane
  SECONDS 30
  CLOUD)
